#pragma once
// What the open and save dialogs share. The filter is written as pairs of a description
// and patterns, all separated by "|", several patterns of one entry by ";":
// "Model|*.3ds;*.mdq" or "*.txt|*.txt|*.*|*.*". Patterns match without regard to case,
// and "*.*" matches every file.
//
// Tests answer the dialogs without a window through SetAnswerHook: the hook sees the
// dialog as set up (Filter, InitialDir, FileName, ...), sets FileName and returns true for
// OK or false for Cancel. What follows the choice (the default extension, the question
// before a file is replaced) is the same for the hook and the window.
//
// The window tells file types apart by their names alone: it never reads a listed file,
// which in a folder such as /proc could block for good.
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QWidget;

struct TFilterEntry {
    std::string description;
    std::vector<std::string> patterns;
    bool operator==(const TFilterEntry&) const = default;
};

class TFileDialog {
public:
    enum class Kind { Open, Save };

    explicit TFileDialog(Kind kind, QWidget* owner = nullptr) : kind(kind), owner(owner) {}
    virtual ~TFileDialog() = default;

    std::string Filter;
    int FilterIndex = 1; // 1-based; the chosen entry after Execute
    std::string FileName; // the proposed name before, the chosen full path after Execute
    std::string InitialDir;
    // Added (after a ".") to a chosen name that has no extension; "" adds nothing.
    std::string DefaultExt;
    std::string Title;
    // Save dialogs: a chosen name that names an existing file (matched as the programs'
    // writes match names, see ResolveFileName) is replaced only after a yes to the question
    // "\"<file>\" already exists.\nDo you want to replace it?"; a no is a Cancel. A dialog
    // that picks a folder by a name in it turns this off.
    bool OverwritePrompt = true;

    // Shows the dialog (or asks the hook). True when a file was chosen; FileName then
    // holds it. On Cancel nothing changes.
    bool Execute();

    Kind DialogKind() const { return kind; }

    static std::vector<TFilterEntry> ParseFilter(const std::string& filter);
    // The filter in Qt's form: "Model (*.3ds *.mdq)", one string per entry.
    static QStringList NameFilters(const std::string& filter);

    using AnswerHook = std::function<bool(TFileDialog& dialog)>;
    // Installs a hook that answers every dialog instead of a window; returns the previous
    // one. An empty hook restores the windows.
    static AnswerHook SetAnswerHook(AnswerHook hook);

private:
    // Runs the window; true with FileName and FilterIndex set when a file was chosen.
    bool ShowWindow();
    void AddDefaultExt();
    bool ReplaceConfirmed() const;

    Kind kind;
    QWidget* owner;
};
