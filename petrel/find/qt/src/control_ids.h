#pragma once
// The search dialogs name each control by its id, where tests find it.

#include <QString>

namespace petrel {

template <typename Control> Control *withId(Control *control, int id)
{
    control->setObjectName(QString::number(id));
    return control;
}

}  // namespace petrel
