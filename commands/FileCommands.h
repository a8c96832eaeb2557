#pragma once
// The file menu: new, open, close, save, save as (and quitting, whose handler is the
// window's). Each command first offers to save a changed document where it would be
// lost; a cancelled question or dialog changes nothing.

#include "commands/CommandRow.h"

#include <QString>

// The rows of the file menu ("文件"), in menu order.
const TCommandRows& FileMenuRows();

// "新建": a new, empty document in place of the current one.
void FileNew(TCommandContext& context);
// "关闭": no document open; editing is off until a new or opened one.
void FileClose(TCommandContext& context);
// "打开": asks for a file and opens it.
void FileOpen(TCommandContext& context);
// Opens a document file in place of the current one; false when it was not opened, and
// then the document, the page and its grid mode stay as they were.
bool OpenDocument(TCommandContext& context, const QString& fileName);
// "保存": saves to the document's file, or asks for one.
void FileSave(TCommandContext& context);
// "另存为": asks for a file and saves there.
void FileSaveAs(TCommandContext& context);
