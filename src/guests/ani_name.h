// AniName: the names of the guest rigs' animations that the guest code plays.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace snackboard {

struct AniName {
    static inline const std::array<std::string, 3> idleName{"daiji", "daiji2", "daiji3"};
    static inline const std::string hungryName = "ele1";
    static inline const std::string swallowName = "tuiyan";
    static inline const std::string dislikeName = "buchi";
    // By the food's chewType - 1.
    static inline const std::array<std::string, 5> eatName{"chi_zhishui", "chi_ruan", "chi_cui", "chi_mian", "chi_xi"};
    // Reactions to liked, hated, peppery, icy and belch foods, in the order the lists are checked.
    static inline const std::array<std::string, 5> eatStateName{"fankui_xihuan", "fankui_yanwu", "fankui_xinla",
                                                                "fankui_bingleng", "fankui_dage"};
    static inline const std::string interactName = "jiaohu";
    static inline const std::string impatientName = "daiji_teshu";

    static inline const std::string enterName = "ruchang";
    static inline const std::string firstIdleName = "daiji";
    static inline const std::string exitName = "chuchang";
    static inline const std::string exitUnservedName = "chuchang_teshu";

    template <size_t N>
    static bool In(const std::array<std::string, N>& names, std::string_view name) {
        for (const auto& n : names) {
            if (n == name) return true;
        }
        return false;
    }
};

}  // namespace snackboard
