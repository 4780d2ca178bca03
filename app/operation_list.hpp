// The operation list beside the equation: a drop-down whose list opens wide enough for its
// widest entry under whatever style is applied, and shows as many entries as the screen holds.
#pragma once

#include <QComboBox>

namespace Zorvan {

class TOperationList : public QComboBox {
 public:
  explicit TOperationList(QWidget* parent = nullptr);

  void showPopup() override;
};

}  // namespace Zorvan
