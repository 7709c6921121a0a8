#include "tableview/QrCode.h"

#include <qrencode.h>

namespace kavrin::tableview {

QrMatrix EncodeQr(const std::string& text) {
    QrMatrix m;
    // Level M: a phone camera still reads it across a table with a glare on the screen.
    QRcode* qr = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!qr) return m;
    m.size = qr->width;
    m.modules.resize(static_cast<size_t>(m.size) * m.size);
    for (size_t i = 0; i < m.modules.size(); ++i) m.modules[i] = qr->data[i] & 1;
    QRcode_free(qr);
    return m;
}

}  // namespace kavrin::tableview
