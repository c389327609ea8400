#include "platform/qt/TFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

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

bool TFileDialog::Execute()
{
    if (Hook()) {
        const std::string proposed = FileName;
        const int index = FilterIndex;
        if (!Hook()(*this)) {
            FileName = proposed;
            FilterIndex = index;
            return false;
        }
        AddDefaultExt();
        return true;
    }

    QString folder = Q(InitialDir);
    if (folder.isEmpty() && !FileName.empty())
        folder = QFileInfo(Q(FileName)).path();
    QFileDialog dialog(owner, Q(Title), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
    AddDefaultExt();
    return true;
}
