#pragma once
// Pictures the first screen shows, read and decoded on a worker thread while
// the first frame is prepared, then handed to the textures that load the
// very same file bytes.
//
// The contract: the worker touches nothing of the engine. It reads its own
// list of files and runs the codec it was given (a codec of its own, safe to
// run beside the main thread) into a list that only it writes; the main
// thread reads that list only after joining the worker, which the first
// Take does. Browser builds have no threads: Start does nothing there.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace engine::DecodeAhead {

// Starts reading and decoding `files` (paths; missing or refused ones are
// skipped). A worker still running from an earlier Start is finished first.
void Start(std::vector<std::string> files, std::unique_ptr<ImageCodec> codec);

// The picture decoded ahead from exactly these bytes, moved into `out`;
// false when there is none (each picture is handed out once). Waits for the
// worker if it is still running.
bool Take(const std::vector<uint8_t>& bytes, DecodedImage& out);

// Waits for the worker and drops what nobody took.
void Stop();

}  // namespace engine::DecodeAhead
