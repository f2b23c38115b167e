#pragma once
// The secondary base of every typed property widget: the row of the property grid that shows the
// widget, set by the row when the widget is added.

class KTPropertyItem;

class KTSubPropertyItemT
{
public:
    virtual ~KTSubPropertyItemT() = default;

    KTPropertyItem* ownerRow = nullptr;
};
