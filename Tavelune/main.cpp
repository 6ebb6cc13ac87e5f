#include "Tavelune/Shell/TaveluneApp.h"

int main(int argc, char **argv)
{
    return Tavelune::TaveluneApp::main(argc, argv);
}
