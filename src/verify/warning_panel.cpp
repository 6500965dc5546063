// WarningPanel: slides in when it first becomes active, out and away on close.
#include "verify/warning_panel.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/ref_remapper.h"
#include "engine/url_opener.h"
#include "engine/world.h"
#include "util/sa_util.h"
#include "verify/certifiction_panel.h"

namespace snackboard {

void WarningPanel::Awake() {
    Ref<WarningPanel> self(this);
    if (closeButton) {
        closeButton->AddListener([self] {
            if (self) self->HidePanel();
        });
    }
    if (detailButton) {
        detailButton->AddListener([self] {
            std::string url = CertifictionPanel::getAddictUrl();
            if (self && !url.empty() && self->GetWorld().services.urls) self->GetWorld().services.urls->Open(url);
        });
    }
}

// In Start rather than Awake: whoever made the clone may still place it in the same frame.
void WarningPanel::Start() { ShowPanel(); }

void WarningPanel::VisitRefs(RefRemapper& remap) { remap(movePanel)(closeButton)(detailButton); }

void WarningPanel::ShowPanel() {
    SAUtil::WindowMove(movePanel.Get(), CertifictionPanel::kSlideOffset, CertifictionPanel::kShowTime);
}

void WarningPanel::HidePanel() {
    Ref<WarningPanel> self(this);
    SAUtil::HideWindowMove(movePanel.Get(), -CertifictionPanel::kSlideOffset, CertifictionPanel::kHideTime, [self] {
        if (!self) return;
        self->Owner()->SetActive(false);
        self->GetWorld().Destroy(self->Owner());
    });
}

}  // namespace snackboard
