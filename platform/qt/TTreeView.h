#pragma once
// A tree of items without a header, for panels that show a hierarchy.
#include <QTreeWidget>

class TTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* parent = nullptr);
};
