// Facetta's entry point: the application object, the main form, the message loop, then the
// shutdown steps in their fixed order.
#include "mesh_viewer/app/Globals.h"
#include "mesh_viewer/app/Main.h"
#include "platform/qt/TApplication.h"

#include <clocale>
#include <exception>

namespace {

int WinMain()
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    // Qt takes LC_NUMERIC from the environment; numbers here are always read and written
    // with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    const int result = WinMain();
    DoneViewGlobals();
    application.DestroyForms();
    DoneMainGlobals();
    return result;
}
