// ImageProgressBar: width follows the progress.
#include "pieces/image_progress_bar.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace snackboard {

// Shows progress as a width of fullLength times the value; the transform is found on waking or,
// failing that, in SetProgress.
void ImageProgressBar::Awake() { rt = &RectTransform::Of(*Owner()); }

void ImageProgressBar::SetProgress(float value) {
    progress = value;
    if (!rt && Owner()) rt = &RectTransform::Of(*Owner());
    if (rt) rt->SetWidth(fullLength * value);
}

}  // namespace snackboard
