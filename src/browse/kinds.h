#pragma once
// The behaviour of each kind of field and criterion, one class per kind: the
// control it is entered in (named, with its key filter), how a stored value
// shows, how the typed text becomes a statement value, what empty means; and
// for criteria, the controls of a row, the ticking, the reset and the
// condition. The entry and query windows only iterate over the declaration
// and ask these classes.
#include "browse/listtable.h"
#include "platform/db/filter.h"

class QCheckBox;
class QWidget;

namespace browse {

class FieldKind {
public:
  virtual ~FieldKind() = default;
  // The entry control, named after the field's control, its key filter on.
  virtual QWidget *create(QWidget *parent, const Field &field) const = 0;
  // Modify: the stored value shown (NULL shows as empty).
  virtual void show(QWidget *control, const QVariant &value) const;
  // Save: the statement's value from the control; false when the text is not
  // a value of the kind.
  virtual bool read(const QWidget *control, QVariant &value) const;
  // The word of the kind in "…不是有效的整数！"; empty for kinds that always read.
  virtual QString typeWord() const { return {}; }
  // Edits and memos: emptied after an add and bound to the input method
  // unless the declaration says otherwise.
  virtual bool isEdit() const { return false; }
  // Save, before reading: what an empty control becomes (a number shows 0).
  virtual void fillEmpty(QWidget *) const {}
};

// The one instance of each kind.
const FieldKind &fieldKind(Kind kind);

class CriterionKind {
public:
  virtual ~CriterionKind() = default;
  // The value control of the row: an edit, a combo box, or a panel holding
  // the controls of a range or a comparison; each control named as declared.
  virtual QWidget *create(QWidget *parent, const Criterion &c) const;
  // Typing ticks the check box when there is text and clears it when none.
  virtual void tickOnChange(QWidget *window, const Criterion &c, QCheckBox *box) const;
  // Before each showing: the controls emptied ("等于" selected).
  virtual void reset(QWidget *window, const Criterion &c) const;
  // The conditions of a ticked criterion (column, operator, value); false
  // (after the message, focus on the control) when its value is not one.
  virtual bool condition(QWidget *window, const Criterion &c, bool fuzzy,
                         QList<db::Condition> &out) const = 0;
};

const CriterionKind &criterionKind(Match match);

} // namespace browse
