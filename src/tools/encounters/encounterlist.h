#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

// The known encounters as the window shows them: one text per row with a check box, in
// alphabetical order as loaded and added (an entry changed in place keeps its row). The checks
// only select entries for the commands; they are never saved.
class EncounterList : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int count() const { return int(entries_.size()); }
    const QStringList &entries() const { return entries_; }
    QString entry(int row) const { return entries_.at(row); }

    // Replaces every entry by the given ones, already sorted, all unchecked.
    void setEntries(const QStringList &sorted);
    // Puts the entry in its alphabetical place, after equal ones. Its row, or -1 when the list
    // is full.
    int add(const QString &entry);
    // Changes the text of a row in place, without sorting again.
    void setEntry(int row, const QString &text);

    bool isChecked(int row) const { return checks_.at(row); }
    void setChecked(int row, bool checked);
    QList<int> checkedRows() const;
    QStringList checkedEntries() const;
    void removeChecked();

    // The whole content, checks included, to be put back when a command cannot be saved.
    struct Snapshot {
        QStringList entries;
        std::vector<bool> checks;
    };
    Snapshot snapshot() const { return {entries_, checks_}; }
    void restore(const Snapshot &snapshot);

private:
    QStringList entries_;
    std::vector<bool> checks_;
};
