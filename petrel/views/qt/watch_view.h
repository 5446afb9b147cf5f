// The watch window: a row view of the session's watch list, with Delete and
// popup menu 148 (Add, Delete, Modify and the radix of the watch).
#pragma once

#include "petrel/views/qt/row_view.h"

namespace petrel {

struct WatchDialogValues;

namespace command {
constexpr int WatchAdd = 32818;
constexpr int WatchDelete = 32819;
constexpr int WatchModify = 32820;
}  // namespace command

class CWatchView : public CRowView {
    Q_OBJECT

public:
    explicit CWatchView(CPetrelApp &app, QWidget *parent = nullptr);

    int RowCount() const override;
    std::string RowText(int row) const override;
    int ValueStart(int row) const override;

    void AddWatch();
    void DeleteWatch();
    void ModifyWatch();

protected:
    QString CaptionPrefix() const override { return QStringLiteral("Watch - "); }
    std::string SetRowText(int row, const std::string &text) override;
    int TypedRadix(int row) const override;
    void SetRowRadix(int row, int code) override;
    void ShowPopup(const QPoint &globalPos) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The Add Watch dialog (caption "Add Watch" or "Modify Watch"); on OK the
// item goes to the row (below 0: a new one) and the watch windows show it.
void RunWatchDialog(CPetrelApp &app, const QString &caption, const WatchDialogValues &values, int row, QWidget *parent);

}  // namespace petrel
