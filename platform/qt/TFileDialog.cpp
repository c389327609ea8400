#include "platform/qt/TFileDialog.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <algorithm>
#include <filesystem>

namespace {
TFileDialog::AnswerHook& Hook()
{
    static TFileDialog::AnswerHook hook;
    return hook;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Qt's own icons and type names come from the file's contents (mime sniffing), read in the
// window's thread: a file that never delivers its bytes, such as /proc/kmsg, would freeze
// the dialog. Here the name and the file's kind (folder, device, ...) decide.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        if (info.isDir())
            return QFileIconProvider::icon(Folder);
        return QIcon::fromTheme(TypeOf(info).iconName(), QFileIconProvider::icon(File));
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info); // folders and the like: named without reading
        const QMimeType type = TypeOf(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType TypeOf(const QFileInfo& info) const { return types.mimeTypeForFile(info, QMimeDatabase::MatchExtension); }

    QMimeDatabase types;
};
} // namespace

std::vector<TFilterEntry> TFileDialog::ParseFilter(const std::string& filter)
{
    std::vector<TFilterEntry> entries;
    if (filter.empty())
        return entries;
    const std::vector<std::string> parts = Split(filter, '|');
    // A description without its patterns (an odd part at the end) is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFilterEntry entry{parts[i], {}};
        for (const std::string& pattern : Split(parts[i + 1], ';'))
            if (std::string p = Trimmed(pattern); !p.empty())
                entry.patterns.push_back(std::move(p));
        if (!entry.patterns.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

QStringList TFileDialog::NameFilters(const std::string& filter)
{
    QStringList filters;
    for (const TFilterEntry& entry : ParseFilter(filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.patterns)
            patterns << (pattern == "*.*" ? QStringLiteral("*") : Q(pattern)); // every file, dot or not
        const QString description = entry.description.empty() ? patterns.join(' ') : Q(entry.description);
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

TFileDialog::AnswerHook TFileDialog::SetAnswerHook(AnswerHook hook) { return std::exchange(Hook(), std::move(hook)); }

void TFileDialog::AddDefaultExt()
{
    if (DefaultExt.empty() || FileName.empty())
        return;
    const size_t slash = FileName.find_last_of('/');
    const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
    if (!name.empty() && name.find('.') == std::string::npos)
        FileName += "." + DefaultExt;
}

bool TFileDialog::ReplaceConfirmed() const
{
    if (kind != Kind::Save || !OverwritePrompt)
        return true;
    // The file the write would replace: the name as given, or the one it matches in another
    // case. A folder is no file to replace; writing there fails on its own.
    const std::string existing = ResolveFileName(FileName.c_str());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(existing, error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return true;
    const std::string question = "\"" + existing + "\" already exists.\nDo you want to replace it?";
    return MessageBox(question.c_str(), ProgramFileName().c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool TFileDialog::Execute()
{
    const std::string proposed = FileName;
    const int index = FilterIndex;
    bool chosen = Hook() ? Hook()(*this) : ShowWindow();
    if (chosen) {
        AddDefaultExt();
        chosen = ReplaceConfirmed();
    }
    if (!chosen) {
        FileName = proposed;
        FilterIndex = index;
    }
    return chosen;
}

bool TFileDialog::ShowWindow()
{
    QString folder = Q(InitialDir);
    if (folder.isEmpty() && !FileName.empty())
        folder = QFileInfo(Q(FileName)).path();
    // The icon provider is in place (on the dialog's own widgets, not a native dialog's)
    // before the dialog looks at any file of the folder; it outlives the dialog, which does
    // not own it. A folder that is not there leaves the dialog in the current one.
    NameOnlyIconProvider icons;
    QFileDialog dialog(owner, Q(Title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    if (QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    // Replacing is asked about after the choice, for the hook as for the window.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(kind == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind == Kind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters[std::clamp(FilterIndex - 1, 0, static_cast<int>(filters.size()) - 1)]);
    }
    if (!DefaultExt.empty())
        dialog.setDefaultSuffix(Q(DefaultExt));
    if (!FileName.empty())
        dialog.selectFile(QFileInfo(Q(FileName)).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().front().toStdString();
    if (const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter()); chosen >= 0)
        FilterIndex = static_cast<int>(chosen) + 1;
    return true;
}
