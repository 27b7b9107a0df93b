#pragma once
// Labels that stand side by side as one caption and are read as one by a
// screen reader: the first carries the whole text as its accessible name,
// the others are hidden from the accessibility tree. The blanks that only
// align a part on the screen are left out of what is read.

#include <QString>

#include <vector>

class QLabel;

class TMergedCaption {
public:
    explicit TMergedCaption(std::vector<QLabel*> parts);

    // After a part's text changed.
    void Update();

    QString Text() const;

private:
    std::vector<QLabel*> Parts;
};
