/*
 * Runs the application and passes its result to endProcess.
 */
#include "Tavelune/Shell/ProcessEnd.h"
#include "Tavelune/Shell/TaveluneApp.h"

int main(int argc, char **argv)
{
    Tavelune::endProcess(Tavelune::TaveluneApp::main(argc, argv));
}
