/*
 * Serves the known encounters to a list view from two parallel containers: entries_ for the texts
 * and checks_ for the check boxes, kept the same length so that row i of one matches row i of the
 * other. Each change is wrapped in the model's reset, insert, remove or dataChanged notifications,
 * so a view redraws only what moved.
 */
#include "tools/encounters/encounterlist.h"

#include "tools/encounters/encounters.h"

int EncounterList::rowCount(const QModelIndex &parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : count();
}

QVariant EncounterList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entries_.at(index.row());
    case Qt::CheckStateRole:
        // Every row reports a check state; with ItemIsUserCheckable in flags(), this lets the view
        // show and toggle a check box.
        return checks_.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool EncounterList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= count())
        return false;
    // Any value other than Checked unchecks the row; setChecked emits dataChanged only when the
    // state really changes.
    setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags EncounterList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void EncounterList::setEntries(const QStringList &sorted)
{
    beginResetModel();
    entries_ = sorted;
    checks_.assign(entries_.size(), false);
    endResetModel();
}

int EncounterList::add(const QString &entry)
{
    if (count() >= Encounters::MaxEntries)
        return -1;
    // upper_bound places the entry after every equal one: adding "Loup" to ["Loup", "Ogre"] gives
    // row 1.
    const int row = int(Encounters::sortedPosition(entries_, entry));
    beginInsertRows({}, row, row);
    entries_.insert(row, entry);
    checks_.insert(checks_.begin() + row, false);
    endInsertRows();
    return row;
}

void EncounterList::setEntry(int row, const QString &text)
{
    entries_[row] = text;
    const QModelIndex i = index(row);
    // The row keeps its place even if the new text would sort elsewhere.
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void EncounterList::setChecked(int row, bool checked)
{
    if (checks_.at(row) == checked)
        return;
    checks_[row] = checked;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

QList<int> EncounterList::checkedRows() const
{
    QList<int> rows;
    for (int row = 0; row < count(); ++row)
        if (checks_[row])
            rows.append(row);
    return rows;
}

QStringList EncounterList::checkedEntries() const
{
    QStringList checked;
    for (int row = 0; row < count(); ++row)
        if (checks_[row])
            checked.append(entries_.at(row));
    return checked;
}

void EncounterList::removeChecked()
{
    // From the end, one run of neighbouring checked rows at a time.
    int row = count() - 1;
    while (row >= 0) {
        if (!checks_[row]) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 0 && checks_[row - 1])
            --row;
        beginRemoveRows({}, row, last);
        entries_.remove(row, last - row + 1);
        checks_.erase(checks_.begin() + row, checks_.begin() + last + 1);
        endRemoveRows();
        // Lands on the unchecked row just above the removed run, or on -1, which ends the walk.
        --row;
    }
}

void EncounterList::restore(const Snapshot &snapshot)
{
    // The snapshot's entries and checks replace both containers in one reset, so they keep the
    // same length.
    beginResetModel();
    entries_ = snapshot.entries;
    checks_ = snapshot.checks;
    endResetModel();
}
