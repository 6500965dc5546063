// Snackboard's entry point: notes the launch instant and hands the command line to the app.
#include "app/app_main.h"
#include "app/launch_clock.h"

int main(int argc, char** argv) {
    snackboard::MarkLaunch();
    return snackboard::AppMain(argc, argv);
}
