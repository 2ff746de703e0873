#pragma once
// Paints deferred images on a worker thread while the caller goes on with work that touches none
// of them (the window game opens its window while the loading screen's pictures are painted).
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

class BackgroundPaint {
public:
    // Takes the images that may be painted on another thread (Image::paintsAlone) and are not
    // painted yet; none of them may be touched until Finish.
    explicit BackgroundPaint(const std::vector<ImagePtr>& images);
    ~BackgroundPaint() { Finish(); }
    BackgroundPaint(const BackgroundPaint&) = delete;
    BackgroundPaint& operator=(const BackgroundPaint&) = delete;

    // Waits for the worker: from then on the images are as Realize would have painted them.
    void Finish();
    // The images taken (those painted by the time Finish returns).
    size_t size() const { return images_.size(); }

private:
    std::vector<ImagePtr> images_;
    std::thread worker_;
};

}  // namespace eng
