// WebRequest: the outcome a WebService fills in, and the caller's way to stop it early.
#include "engine/web_request.h"

#include "engine/web_service.h"

namespace snackboard {

// Holds one request's outcome: it starts InProgress and Finish settles it. Abort and OnComplete
// both branch on IsDone. A pending request is cancelled through its owner, or finished here when
// no service holds it.
WebRequest::WebRequest(std::string verb, std::string address) : method(std::move(verb)), url(std::move(address)) {}

WebRequest::~WebRequest() = default;

void WebRequest::Abort() {
    if (IsDone()) {
        return;
    }
    onComplete = nullptr;
    if (owner != nullptr) {
        owner->Cancel(*this);
    } else {
        Finish(WebResult::ConnectionError, 0, "Request to " + url + " aborted");
    }
}

void WebRequest::OnComplete(CompletionCallback callback) {
    if (IsDone()) {
        if (callback) {
            callback(*this);
        }
        return;
    }
    // Only one callback is held, so a later call replaces the earlier one.
    onComplete = std::move(callback);
}

void WebRequest::Finish(WebResult outcome, long status, std::string errorText) {
    result = outcome;
    statusCode = status;
    error = std::move(errorText);
    owner = nullptr;
}

}  // namespace snackboard
