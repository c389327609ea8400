#include "platform/qt/TApplication.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QSettings>
#include <algorithm>
#include <clocale>

TApplication* Application = nullptr;

namespace {
int ShowQtMessageBox(const char* text, const char* caption, unsigned type)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if ((type & 0x0F) == MB_OKCANCEL)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if ((type & 0x0F) == MB_YESNO)
        buttons = QMessageBox::Yes | QMessageBox::No;
    // Boxes have no owner window: they also report failures of the windows themselves.
    QMessageBox box(icon, QString::fromUtf8(caption), QString::fromUtf8(text), buttons);
    switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (buttons & QMessageBox::Ok) ? IDOK : IDNO;
    }
}
} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt sets the C locale from the environment; the programs' numbers are written and read
    // with the C library and must never get a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    // Qt's file dialog writes its history into the user's Qt settings ("QtProject.conf") when
    // it closes, and nothing turns that off. The programs keep nothing through Qt, so those
    // settings lie below /dev/null, where no file can be made and none is read.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null");
    // Only the main form ends the program, as Run says.
    setQuitOnLastWindowClosed(false);
    Title = applicationName().toStdString();
    previousBoxHandler = SetMessageBoxHandler(ShowQtMessageBox);
    Application = this;
}

TApplication::~TApplication()
{
    DestroyForms();
    SetMessageBoxHandler(std::move(previousBoxHandler));
    if (Application == this)
        Application = nullptr;
}

void TApplication::AdoptForm(QWidget* form)
{
    forms.emplace_back(form);
}

void TApplication::DestroyForms()
{
    while (!forms.empty()) {
        QPointer<QWidget> form = forms.back();
        forms.pop_back();
        delete form.data();
    }
}

int TApplication::Run()
{
    QWidget* main = MainForm();
    if (!main || terminated)
        return 0;
    main->show();
    return exec();
}

void TApplication::Terminate()
{
    terminated = true;
    // Ends exec() once control returns to it, also from inside a nested message loop.
    exit(0);
}

void TApplication::ProcessMessages()
{
    processEvents(QEventLoop::AllEvents);
}

void TApplication::ShowException(const std::exception& error)
{
    MessageBox(error.what(), Title.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::HandleException()
{
    try {
        throw;
    } catch (const std::exception& error) {
        if (Application) {
            Application->ShowException(error);
            return;
        }
        MessageBox(error.what(), "", MB_OK | MB_ICONERROR);
    } catch (...) {
        const char* text = "Unknown exception";
        MessageBox(text, Application ? Application->Title.c_str() : "", MB_OK | MB_ICONERROR);
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Quit)
        terminated = true;
    try {
        const bool result = QApplication::notify(receiver, event);
        if (type == QEvent::Close && event->isAccepted() && receiver == MainForm())
            Terminate();
        return result;
    } catch (...) {
        // An exception from a form's own event code: show it and go on with the next event.
        HandleException();
        return false;
    }
}
