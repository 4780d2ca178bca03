// Visual styles: the 20 style file names the options window lists, and applying a style file
// (a Qt style sheet) from the styles folder to the whole application.
#pragma once

#include <QString>
#include <QStringList>

namespace Zorvan {

/// The style file names in the order the options window lists them.
const QStringList& StyleNames();

/// True for a name that is a plain file name: not empty, no folder separators, not "." or "..".
bool IsPlainFileName(const QString& name);

/// Applies stylePath + name when the name is a plain file name of a readable style file there;
/// anything else (a missing, unreadable or oversized file, a name that is a path) changes
/// nothing. True when the style was applied.
bool ApplyStyleFile(const QString& stylePath, const QString& name);

}  // namespace Zorvan
