/*
 * Lets the user enter a watch and hands it over through public members. The caller fills them
 * before exec, showEvent copies them into the controls, and accept copies the controls back once
 * CheckWatchAddress finds no error. The position of a radio button in spaces_ or widths_ is its
 * meaning, so the order in which the constructor creates the buttons has to match the numbers used
 * in showEvent and accept.
 */
#include "plover51/debug/watch_dialog.h"

#include "plover51/shell/message_boxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace plover51 {

namespace {

constexpr int NameLength = 64;
constexpr int AddressLength = 32;

// Creates one button per pair and stores it through out, which must have room for all of them.
// Sharing the group box as parent makes the buttons exclude one another; the box itself belongs to
// parent.
QGroupBox *radioGroup(const QString &title, std::initializer_list<std::pair<int, const char *>> buttons,
                      QRadioButton **out, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(group);
    for (const auto &[id, text] : buttons) {
        auto *radio = new QRadioButton(QString::fromLatin1(text), group);
        radio->setObjectName(QString::number(id));
        layout->addWidget(radio);
        *out++ = radio;
    }
    layout->addStretch();
    return group;
}

}  // namespace

CWatchDlg::CWatchDlg(QWidget *parent)
    : QDialog(parent), nameEdit_(new QLineEdit(this)), addressEdit_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("129"));
    setWindowTitle(QStringLiteral("Watch"));
    nameEdit_->setObjectName(QStringLiteral("1000"));
    addressEdit_->setObjectName(QStringLiteral("1001"));
    nameEdit_->setMaxLength(NameLength);
    addressEdit_->setMaxLength(AddressLength);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Name :"), nameEdit_);
    fields->addRow(QStringLiteral("Address :"), addressEdit_);

    auto *groups = new QHBoxLayout;
    groups->addWidget(radioGroup(QStringLiteral("Type"),
                                 {{1099, "Code"}, {1100, "External Data"}, {1101, "Internal Data"}, {1102, "Sfr"}},
                                 spaces_.data(), this));
    // Index 0 is a byte, 1 a word and 2 a bit.
    groups->addWidget(radioGroup(QStringLiteral("Width"), {{1104, "1 Byte"}, {1105, "2 Bytes"}, {1106, "Bit"}},
                                 widths_.data(), this));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CWatchDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    nameEdit_->setMinimumWidth(220);
}

std::string CWatchDlg::AddressTextOf(int address, int bitNumber)
{
    // Byte 0x20 with bit 3 gives "0x20.3", address 0x90 alone "0x90" and 0x1234 "0x1234"; from 256
    // on, four digits are used.
    char text[32];
    if (bitNumber >= 0)
        std::snprintf(text, sizeof text, "0x%02X.%d", static_cast<unsigned>(address), bitNumber);
    else
        std::snprintf(text, sizeof text, address >= 256 ? "0x%04X" : "0x%02X", static_cast<unsigned>(address));
    return text;
}

void CWatchDlg::showEvent(QShowEvent *event)
{
    nameEdit_->setText(QString::fromStdString(name));
    addressEdit_->setText(QString::fromStdString(addressText));
    // A space outside 0 to 3 selects Code.
    spaces_.at(static_cast<std::size_t>(space >= 0 && space < 4 ? space : 0))->setChecked(true);
    // A bit number wins over twoBytes.
    widths_[bitNumber >= 0 ? 2 : twoBytes ? 1 : 0]->setChecked(true);
    nameEdit_->setFocus();
    QDialog::showEvent(event);
}

void CWatchDlg::accept()
{
    // showEvent has checked one button in each group, so a choice is found here.
    int chosenSpace = 0;
    for (std::size_t i = 0; i < spaces_.size(); ++i)
        if (spaces_[i]->isChecked())
            chosenSpace = static_cast<int>(i);
    const WatchWidth width = widths_[2]->isChecked() ? WatchWidth::Bit
        : widths_[1]->isChecked()                    ? WatchWidth::Word
                                                     : WatchWidth::Byte;
    const std::string text = addressEdit_->text().toStdString();
    const WatchCheck check = CheckWatchAddress(text, chosenSpace, width);
    if (!check.error.empty()) {
        FormatMessageBox(MB_ICONERROR, "%s", check.error.c_str());
        // The dialog stays open with the typed text, and the members keep their old values.
        return;
    }
    name = nameEdit_->text().toStdString();
    addressText = text;
    // For a bit this is the byte address that holds it, even if a bit address was typed;
    // addressText keeps the text as typed.
    address = check.place.address;
    bitNumber = check.place.bitNumber;
    space = check.place.space;
    twoBytes = check.place.twoBytes;
    QDialog::accept();
}

}  // namespace plover51
