#pragma once
// Loads the GL driver on a worker thread while the video system connects to
// the display. Loading the driver (tens of megabytes of code to map and
// relocate) is most of an empty window's start; opening the window finds it
// loaded. Linux only (elsewhere these do nothing).
namespace engine::GlDriverPreload {

// Starts loading (once); returns at once.
void Start();
// Waits for the worker and lets go of what it opened: call once the window's
// own GL context exists.
void Finish();

}  // namespace engine::GlDriverPreload
