// A front end module of another build: the game must refuse its table rather than call into it.
#include "scene/front_end.h"

extern "C" const snackboard::FrontEnd::Table* SnackboardFrontEnd() {
    static const snackboard::FrontEnd::Table table{snackboard::FrontEnd::kVersion + 1, sizeof(snackboard::RunOptions)};
    return &table;
}
