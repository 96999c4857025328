#pragma once
// A list that makes only the rows it shows. It sits on a ScrollRect and asks its data source
// for the row count, each row's size along the list and a row view for an index; rows leaving
// the view (beyond the look-ahead margin) go back to a pool by their template id and are
// handed out again. Vertical lists run from the top, horizontal ones from the left. A trailing
// spacer (a LayoutElement under the content, inactive until used) adds its minimum size after
// the last row.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

class RecycledList;

// A row view. Derive the row components of a list from it.
class RecycledRow : public UIBehaviour {
public:
    std::string cellIdentifier;  // the template id the pool files it under
    int dataIndex = -1;
    int rowIndex = -1;
    bool active = false;  // shown by the list
    RectTransform& rectTransform() const;
    // Called by the list when it wants the row redrawn from its data.
    virtual void RefreshCellView() {}
};

class IRecycledListSource {
public:
    virtual ~IRecycledListSource() = default;
    virtual int GetNumberOfRows(RecycledList& list) = 0;
    virtual float GetRowSize(RecycledList& list, int dataIndex) = 0;
    // Return list.GetRow(...) set up for the index.
    virtual RecycledRow* GetRowView(RecycledList& list, int dataIndex, int rowIndex) = 0;
};

class RecycledList : public UIBehaviour {
public:
    enum class Direction { Vertical, Horizontal };
    using RowFactory = std::function<RecycledRow*(Transform& parent)>;

    ScrollRect* scrollRect = nullptr;  // when null, the ScrollRect on this object
    Direction direction = Direction::Vertical;
    float spacing = 0;
    float paddingStart = 0, paddingEnd = 0;  // before the first row, after the last
    float lookAheadBefore = 0;              // rows kept ready beyond the view's start ...
    float lookAheadAfter = 0;               // ... and end, in reference pixels

    IRecycledListSource* dataSource() const { return _source; }
    void SetDataSource(IRecycledListSource* s) { _source = s; }
    // Raised when a row starts or stops being shown (row.active tells which), and before a row
    // goes back to the pool.
    std::function<void(RecycledRow&)> cellViewVisibilityChanged;
    std::function<void(RecycledRow&)> cellViewWillRecycle;

    // A pooled row of this template id, or a new one from the factory under the content.
    RecycledRow* GetRow(const std::string& cellIdentifier, const RowFactory& make);

    // Asks the source again; scrollPositionFactor 0 = start, 1 = end.
    void ReloadData(float scrollPositionFactor = 0);
    // Re-binds the rows shown (RefreshCellView on each).
    void RefreshActiveCellViews();

    // Distance scrolled from the start, in reference pixels.
    float ScrollPosition() const;
    void SetScrollPosition(float position);  // at once, velocity stopped
    float ScrollSize() const;                // the longest scroll position
    float ContentSize() const;
    float ViewSize() const;
    // Scrolls so that the row starts at the view's start (clamped).
    void JumpToDataIndex(int dataIndex);
    float RowOffset(int dataIndex) const;  // start of a row from the content's start
    int NumberOfRows() const { return int(_sizes.size()); }

    // Shown rows and every row made so far (shown + pooled).
    const std::vector<RecycledRow*>& activeRows() const { return _active; }
    int CreatedRowCount() const { return _created; }
    RecycledRow* GetRowAtDataIndex(int dataIndex) const;

    LayoutElement& trailingSpacer();

    // Lays the shown rows out for the current scroll position (also each LateUpdate).
    void UpdateVisibleRows(bool force = false);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    ScrollRect* Scroll() const;
    RectTransform* Content() const;
    void Recycle(RecycledRow* row);
    void Place(RecycledRow& row, int index);
    void ApplyContentSize();
    float SpacerSize() const;

    IRecycledListSource* _source = nullptr;
    std::vector<float> _sizes, _offsets;
    std::vector<RecycledRow*> _active;
    std::map<std::string, std::vector<RecycledRow*>> _pool;
    int _created = 0;
    int _first = 0, _last = -1;
    float _lastPos = -1e30f, _lastView = -1, _lastSpacer = -1;
    LayoutElement* _spacer = nullptr;
    int _valueSub = 0;
};

} // namespace engine::ui
