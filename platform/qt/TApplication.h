#pragma once
// The application object: owns the Qt application and the forms, runs the message loop
// until the main form closes, and shows an exception that escapes an event handler in a
// message box, after which the program goes on. While it lives, platform MessageBox calls
// show a QMessageBox with the caption, text, buttons and icon asked for. From its creation on,
// Qt keeps no user settings of its own (such as the file dialog's history).
#include "platform/MessageBox.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TApplication : public QApplication {
    Q_OBJECT
public:
    // argc must outlive the application (Qt keeps a reference to it).
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize() {}

    // Creates a form (constructed with a null owner when it takes one), sets `reference`
    // to it and keeps it until DestroyForms. The first form created is the main form.
    // `reference` is set once the constructor has returned: a constructor that needs the
    // variable itself sets it first.
    template <class Form>
    void CreateForm(Form*& reference)
    {
        Form* form;
        if constexpr (std::is_constructible_v<Form, QWidget*>)
            form = new Form(nullptr);
        else
            form = new Form();
        reference = form;
        AdoptForm(form);
    }

    // Shows the main form and runs the message loop until the main form is closed or
    // Terminate is called. Returns the loop's exit code (0 without a main form or when
    // Terminate came first).
    int Run();
    // Asks the message loop to end; Terminated() is true from here on.
    void Terminate();
    // True once Terminate was called, the main form was closed or Qt was asked to quit.
    bool Terminated() const { return terminated; }
    // Handles every event that is waiting, then returns.
    void ProcessMessages();

    QWidget* MainForm() const { return forms.empty() ? nullptr : forms.front().data(); }
    // Deletes the forms, last created first. Run by the destructor when not called before.
    void DestroyForms();

    // Caption of the exception box; the program file's name until set.
    std::string Title;

    // Shows an exception's message in a box with the application's title and an error icon.
    void ShowException(const std::exception& error);

    // Shows the exception being handled (call inside a catch block) and returns; works with
    // or without an application object.
    static void HandleException();

    // Runs an event handler; an exception that escapes it is shown and swallowed, so that
    // it never unwinds through Qt.
    template <class Handler, class... Args>
    static void Invoke(const Handler& handler, Args&&... args)
    {
        if (!handler)
            return;
        try {
            handler(std::forward<Args>(args)...);
        } catch (...) {
            HandleException();
        }
    }

    // The last resort for an exception from a form's own event code (its paintEvent,
    // mouse handlers, ...): shown, and the next event is handled. Qt's GUI libraries are
    // built without exception cleanup, so the event in flight is abandoned, not freed; a
    // form's overrides should run their work through Invoke instead.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void AdoptForm(QWidget* form);

    std::vector<QPointer<QWidget>> forms;
    MessageBoxHandler previousBoxHandler;
    bool terminated = false;
};

// The application object while one exists, else null.
extern TApplication* Application;
