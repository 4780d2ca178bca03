// What the tests of projects share: making and saving a project as a user does, the grid's names,
// the project lists, and the table files on disk (their rows and their bytes).
#pragma once

#include <QComboBox>
#include <QFile>
#include <QList>
#include <QSpinBox>
#include <QTableWidget>
#include <map>
#include <vector>

#include "app/options_window.hpp"
#include "app/table_defs.hpp"
#include "app/table_file.hpp"
#include "app_fixture.hpp"

namespace Zorvan::Testing {

struct TVariable {
  QString Name;
  QString Desc;
  QString Value;
};

class TProjectTest : public TAppTest {
 protected:
  // A new project made and saved as a user does: Add, name, variables, Save.
  void SaveProject(const QString& name, const QList<TVariable>& variables) {
    Click("ClearBtn");
    Type("Edit2", name);
    SetVariables(variables);
    Click("SaveBtn");
    ASSERT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  }

  void SetVariables(const QList<TVariable>& variables) {
    auto* spin = Find<QSpinBox>("SpinBox1");
    int count = static_cast<int>(variables.size());
    spin->setValue(count == 1 ? 2 : 1);
    spin->setValue(count);
    for (int row = 0; row < count; ++row) {
      SetCell(row, 0, variables[row].Name);
      SetCell(row, 1, variables[row].Desc);
      SetCell(row, 2, variables[row].Value);
    }
  }

  QStringList GridNames() {
    QStringList names;
    for (int row = 0; row < Find<QTableWidget>("StrGrid1")->rowCount(); ++row) {
      names << Cell(row, 0);
    }
    return names;
  }

  static QStringList Entries(QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
  }

  QComboBox* OptionsList() { return Program().SetOptn1().ProjectList(); }

  // The rows a table file holds now.
  std::vector<std::vector<TFieldValue>> StoredRows(const TTableDef& def, const char* file) {
    return ReadTableFile(def, Path(file).toStdU16String()).Rows;
  }

  int StoredVariables(const QString& project, const QString& variable = {}) {
    int count = 0;
    for (const auto& row : StoredRows(DetailTable(), "EqtnDtl.cds")) {
      if (row[1] != TFieldValue(project.toStdU16String())) continue;
      if (!variable.isEmpty() && row[3] != TFieldValue(variable.toStdU16String())) continue;
      ++count;
    }
    return count;
  }

  // The stored variables of a project by name, each as name=value, sorted.
  QStringList StoredValues(const QString& project) {
    QStringList values;
    for (const auto& row : StoredRows(DetailTable(), "EqtnDtl.cds")) {
      if (row[1] != TFieldValue(project.toStdU16String())) continue;
      const auto* value = std::get_if<double>(&row[5]);
      values << QString::fromStdU16String(std::get<String>(row[3])) + "=" +
                    (value ? QString::number(*value) : QString("<null>"));
    }
    values.sort();
    return values;
  }

  // The stored text of a header field of the project so named.
  String StoredHeader(const QString& project, int field) {
    for (const auto& row : StoredRows(HeaderTable(), "EqtnHdr.cds")) {
      if (row[1] == TFieldValue(project.toStdU16String())) {
        const auto* text = std::get_if<String>(&row[static_cast<size_t>(field)]);
        return text ? *text : String(u"<null>");
      }
    }
    return u"<no project>";
  }

  void Choose(const QString& project) {
    auto* list = Find<QComboBox>("CMBFILE");
    list->setCurrentIndex(list->findText(project));
  }

  // The bytes of the project files.
  std::map<QString, QByteArray> ProjectFiles() {
    std::map<QString, QByteArray> files;
    for (const char* name : {"EqtnHdr.cds", "EqtnDtl.cds"}) {
      QFile file(Path(name));
      EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
      files[name] = file.readAll();
    }
    return files;
  }

  // Puts the project files back as they were.
  void WriteProjectFiles(const std::map<QString, QByteArray>& files) {
    for (const auto& [name, bytes] : files) {
      QFile file(Path(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
      ASSERT_EQ(file.write(bytes), bytes.size()) << name.toStdString();
    }
  }
};

}  // namespace Zorvan::Testing
