#pragma once
// A QR code of a short text (the table view's address), for the settings
// panel to draw.
#include <cstdint>
#include <string>
#include <vector>

namespace kavrin::tableview {

struct QrMatrix {
    int size = 0;                  // modules a side; 0 when the text could not be encoded
    std::vector<uint8_t> modules;  // size * size, from the top row; 1 is dark
    bool dark(int x, int y) const { return modules[static_cast<size_t>(y) * size + x] != 0; }
};

QrMatrix EncodeQr(const std::string& text);

}  // namespace kavrin::tableview
