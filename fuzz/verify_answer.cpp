// Fuzz target: the verification service's answer.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "verify/verify_request.h"

using namespace snackboard;
using namespace snackboard::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLogs();
    std::optional<int> adult = VerifyRequest::ReadAnswer(AsText(data, size));
    // Only a well-formed success reaches the store; what it stores is the service's own flag.
    if (adult)
        Expect(AsText(data, size).find("records") != std::string_view::npos, "an answer without records is refused");
    return 0;
}
