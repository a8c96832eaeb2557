#include "document/PageFile.h"

#include "codec/ReadError.h"
#include "document/History.h"
#include "document/OldZet.h"
#include "model/Page.h"
#include "model/ViewContext.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

QString GetFirstText(const TPage& page)
{
    for (const TShapeObj* obj : page.Objects())
        if (std::strcmp(obj->ClassName(), "TDText") == 0)
            return obj->DisplayText();
    return {};
}

QString ProposedFileName(const TPage& page)
{
    const QString first = GetFirstText(page);
    return first.isEmpty() ? QStringLiteral("未命名") : first;
}

QString MissingFileText(const QString& fileName)
{
    return QStringLiteral("文件:\"") + fileName + QStringLiteral("\"不存在");
}

QString OpenFailedText(const QString& fileName, const std::exception_ptr& error)
{
    return QStringLiteral("无法打开文件\"") + fileName + QStringLiteral("\"：") +
           ReadErrorOf(error).Text();
}

bool ReadFileTree(TMessages& messages, const QString& fileName,
                  const std::function<void(const pugi::xml_document&)>& read)
{
    if (!QFileInfo::exists(fileName)) {
        messages.ShowMessage(MissingFileText(fileName));
        return false;
    }
    try {
        pugi::xml_document tree;
        TOldZet::LoadFromFile(fileName, tree);
        read(tree);
    } catch (...) {
        messages.ShowMessage(OpenFailedText(fileName, std::current_exception()));
        return false;
    }
    return true;
}

bool SavePackedFile(TMessages& messages, const QString& fileName, const QByteArray& packed)
{
    QSaveFile file(fileName);
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(packed + "\r\n") == packed.size() + 2 && file.commit();
    if (!saved)
        messages.ShowMessage(QStringLiteral("无法保存文件\"") + fileName + QStringLiteral("\"：") +
                             file.errorString());
    return saved;
}

std::optional<QString> SaveThroughDialog(TUiServices& ui, const QString& proposed,
                                         const std::function<bool(const QString&)>& save)
{
    std::optional<QString> name = ui.AskSaveFileName(proposed);
    if (!name || !save(*name))
        return std::nullopt;
    return name;
}

TAnswer AskToSave(TUiServices& ui, bool modified, const std::function<bool()>& savePageFile)
{
    if (!modified)
        return TAnswer::Yes;
    const TAnswer answer =
        ui.AskYesNoCancel(QStringLiteral("是否保存当前项目？"), QStringLiteral("保存项目"));
    if (answer == TAnswer::Yes && !savePageFile())
        return TAnswer::Cancel;
    return answer;
}

TPageFile::TPageFile(TPage& page, THistory& history, TUiServices& ui)
    : FPage(page), FHistory(history), FUi(ui)
{
}

bool TPageFile::LoadFromPage(const QString& pFileName, bool ResetViewMode)
{
    const bool read = ReadFileTree(FPage.View(), pFileName, [&](const pugi::xml_document& tree) {
        if (std::strcmp(tree.document_element().name(), "Korvex") != 0)
            throw EReadError(QStringLiteral("不是Korvex页面文件"));
        // A read that fails takes back what it added and leaves the view alone.
        FPage.LoadFromNativeXml(tree, ResetViewMode);
    });
    if (!read)
        return false;
    if (ResetViewMode)
        FPage.FileName = pFileName;
    FPage.Modified = false;
    FPage.Active = true;
    FHistory.Clear();
    return true;
}

bool TPageFile::Save(const QString& pFileName)
{
    if (!SavePackedFile(FPage.View(), pFileName, FPage.SavePageToString()))
        return false;
    FPage.Modified = false;
    return true;
}

bool TPageFile::SavePageFile()
{
    if (!FPage.FileName.isEmpty())
        return Save(FPage.FileName);
    const auto name = SaveThroughDialog(FUi, ProposedFileName(FPage),
                                        [this](const QString& file) { return Save(file); });
    if (!name)
        return false;
    FPage.FileName = *name;
    FHistory.Clear();
    return true;
}

TAnswer TPageFile::AskSave()
{
    return AskToSave(FUi, FPage.Modified, [this] { return SavePageFile(); });
}

void TPageFile::Newproject()
{
    FPage.Active = true;
    FPage.FileName.clear();
    FPage.Modified = false;
    FHistory.Clear(QStringLiteral("新建页面"));
    FHistory.EnableBackup();
}
