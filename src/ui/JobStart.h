#pragma once

#include "OutputNames.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;
class TDesktopServices;

// What the window checks, and the one question it may ask, between a command
// and the work it starts.

// Says plainly that no safe work folder could be had, naming where it was looked for.
QString UnsafeWorkFolderMessage(const QString& tempFolder);

// The files picked for Add, sorted out against the files already listed.
struct AddedFiles
{
    QStringList New;      // to add, in the order picked, each once
    int ListedIndex = -1; // the item of the last one that was listed already
    QStringList Refused;  // one line per file that is no regular file, naming it
};
AddedFiles SortOutAddedFiles(const QStringList& picked, const QStringList& listed);

// Why `folder` (absolute, as typed and resolved) cannot be the output folder,
// after making it when it is missing; empty when it is a folder now.
QString OutputFolderProblem(const QString& folder);

// Decides the names of the outputs of `sources` in `folder` (existing). When
// files in the folder are in their way, asks once "N files in the output
// folder already exist. Replace them?": Yes replaces them, No keeps them and
// numbers the new names. False on Cancel, with `plan` untouched.
bool DecideOutputs(TDesktopServices& desktop, QWidget* owner, const QStringList& sources,
                   const QString& folder, std::vector<PlannedOutput>& plan);
