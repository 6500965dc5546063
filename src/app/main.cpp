// Snackboard's entry point: hands the command line to the app.
#include "app/app_main.h"

int main(int argc, char** argv) { return snackboard::AppMain(argc, argv); }
