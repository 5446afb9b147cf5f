// The five row views of the simulated chip. Each names its rows, its
// caption, its setter and the radix slots of its rows; the behaviour is the
// row view's.
#pragma once

#include "petrel/views/qt/row_view.h"

#include <cstddef>

namespace petrel {

class CSimulator;

// A row view whose rows are one group of radix slots.
class CChipRowView : public CRowView {
    Q_OBJECT

public:
    CChipRowView(CPetrelApp &app, std::size_t firstSlot, QWidget *parent = nullptr);

protected:
    int Radix(int row) const;
    int DefaultRadix() const;
    void SetRowRadix(int row, int code) override;
    int TypedRadix(int row) const override;
    // A 16-bit pair, shown (and typed) in decimal for ASCII and Binary.
    virtual bool PairRow(int /*row*/) const { return false; }
    CSimulator &Sim() const;

private:
    std::size_t firstSlot_;
};

class CRegisterView : public CChipRowView {
    Q_OBJECT

public:
    explicit CRegisterView(CPetrelApp &app, QWidget *parent = nullptr);
    int RowCount() const override { return 13; }
    std::string RowText(int row) const override;
    // Behind " ", the register's name and two blanks.
    int ValueStart(int row) const override;

protected:
    QString CaptionPrefix() const override { return QStringLiteral("Register - "); }
    std::string SetRowText(int row, const std::string &text) override;
    bool PairRow(int row) const override;
};

class CPortView : public CChipRowView {
    Q_OBJECT

public:
    explicit CPortView(CPetrelApp &app, QWidget *parent = nullptr);
    int RowCount() const override { return 4; }
    std::string RowText(int row) const override;

protected:
    QString CaptionPrefix() const override { return QStringLiteral("Port - "); }
    std::string SetRowText(int row, const std::string &text) override;
};

class CControlRegisterView : public CChipRowView {
    Q_OBJECT

public:
    explicit CControlRegisterView(CPetrelApp &app, QWidget *parent = nullptr);
    int RowCount() const override { return 13; }
    std::string RowText(int row) const override;

protected:
    QString CaptionPrefix() const override { return QStringLiteral("Control Register - "); }
    std::string SetRowText(int row, const std::string &text) override;
    bool PairRow(int row) const override;
};

class CDramView : public CChipRowView {
    Q_OBJECT

public:
    explicit CDramView(CPetrelApp &app, QWidget *parent = nullptr);
    int RowCount() const override { return 256; }
    std::string RowText(int row) const override;

protected:
    QString CaptionPrefix() const override { return QStringLiteral("Direct RAM - "); }
    std::string SetRowText(int row, const std::string &text) override;
};

// 128 or 256 rows: the stack limit of the processor type.
class CIramView : public CChipRowView {
    Q_OBJECT

public:
    explicit CIramView(CPetrelApp &app, QWidget *parent = nullptr);
    int RowCount() const override;
    std::string RowText(int row) const override;

protected:
    QString CaptionPrefix() const override { return QStringLiteral("Internal RAM - "); }
    std::string SetRowText(int row, const std::string &text) override;
};

}  // namespace petrel
