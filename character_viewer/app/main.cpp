#include "character_viewer/app/TForm1.h"
#include "platform/qt/TApplication.h"

TForm1* Form1 = nullptr;

int main(int argc, char** argv)
{
    int code = 0;
    try {
        TApplication application(argc, argv);
        application.Title = "Rigora";
        application.Initialize();
        application.CreateForm(Form1);
        code = application.Run();
        // The form goes before the globals and the application: its destruction writes
        // "Rigora.ini", and a box says so when that fails.
        application.DestroyForms();
        Form1 = nullptr;
    } catch (...) {
        TApplication::HandleException();
    }
    return code;
}
