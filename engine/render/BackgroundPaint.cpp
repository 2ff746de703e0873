#include "engine/render/BackgroundPaint.h"

#include <system_error>

namespace eng {

BackgroundPaint::BackgroundPaint(const std::vector<ImagePtr>& images) {
#ifndef __EMSCRIPTEN__  // the browser build has no threads: the renderer paints them when drawn
    for (const ImagePtr& image : images)
        if (image && image->paintsAlone && !image->realized()) images_.push_back(image);
    if (images_.empty()) return;
    try {
        worker_ = std::thread([list = images_] {
            for (const ImagePtr& image : list) image->Realize();
        });
    } catch (const std::system_error&) {
        images_.clear();  // no thread to be had: the renderer paints them when it draws them
    }
#else
    (void)images;
#endif
}

void BackgroundPaint::Finish() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace eng
