// Visual styles: the listed style files and their application as Qt style sheets.
#include "app/styles.hpp"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace Zorvan {

namespace {

// Style sheets are small; a bigger file is not one of ours.
constexpr qint64 MaxStyleBytes = 1 << 20;

}  // namespace

// Built once on the first call and returned by reference. The options window lists the styles in
// this order. Each name is used as written as the file name after the style path, so the case of
// its extension must match the file where file names are case-sensitive.
const QStringList& StyleNames() {
  static const QStringList names = {"Air.Style",
                                    "Amakrits.Style",
                                    "AquaGraphite.style",
                                    "BlueLarge.style",
                                    "GreenLarge.style",
                                    "GoldenGraphite.style",
                                    "MaterialOxfordBlue.Style",
                                    "Light.Style",
                                    "GrayGraphite.Style",
                                    "EmeraldDark.Style",
                                    "Diamond.Style",
                                    "Jet.Style",
                                    "Vapor.Style",
                                    "Transparent.Style",
                                    "Blue.Style",
                                    "Gray.Style",
                                    "Green.Style",
                                    "Calypso.Style",
                                    "PuertoRico.Style",
                                    "Stellar.Style"};
  return names;
}

// Accepts only a single path part: no empty name, no "." or "..", no slash, backslash or NUL. A
// name therefore cannot reach a parent or another folder.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
         !name.contains('\\') && !name.contains(QChar(0));
}

// The name is appended to stylePath as it stands, so stylePath must end with a separator. Any
// failure returns false and keeps the current sheet.
bool ApplyStyleFile(const QString& stylePath, const QString& name) {
  if (!IsPlainFileName(name)) return false;
  QFileInfo info(stylePath + name);
  if (!info.isFile() || info.size() > MaxStyleBytes) return false;
  QFile file(info.filePath());
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  // Reads at most MaxStyleBytes, even if the file has grown since the size check.
  QByteArray sheet = file.read(MaxStyleBytes);
  if (file.error() != QFileDevice::NoError) return false;
  // Replaces the application-wide sheet, so every window changes at once. The file's bytes are
  // read as UTF-8.
  qApp->setStyleSheet(QString::fromUtf8(sheet));
  return true;
}

}  // namespace Zorvan
