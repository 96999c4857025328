/*
 * Shows a long list with few row objects: rows within the view and its look-ahead margins are
 * active, the rest wait in pools keyed by cell identifier. ReloadData asks the source for the row
 * sizes and caches them with their offsets; UpdateVisibleRows compares these with the scroll
 * position, recycles rows that left the range and requests those that entered. Since sizes are
 * cached, a change in the source's data needs another ReloadData.
 */
#include "engine/ui/RecycledList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

RectTransform& RecycledRow::rectTransform() const {
    auto* rt = gameObject().transformAs<RectTransform>();
    if (!rt) throw std::logic_error("List rows need a RectTransform");
    return *rt;
}

ScrollRect* RecycledList::Scroll() const { return scrollRect ? scrollRect : GetComponent<ScrollRect>(); }

RectTransform* RecycledList::Content() const {
    ScrollRect* s = Scroll();
    return s ? s->content : nullptr;
}

void RecycledList::Awake() {}

LayoutElement& RecycledList::trailingSpacer() {
    if (!_spacer) {
        RectTransform* content = Content();
        if (!content) throw std::logic_error("RecycledList needs a ScrollRect with content before its spacer is used");
        GameObject* go = GameObject::CreateWith<RectTransform>("TrailingSpacer", content);
        _spacer = go->AddComponent<LayoutElement>();
        // Starts inactive, and SpacerSize counts an inactive spacer as zero, so it takes no room
        // until it is activated.
        go->SetActive(false);
    }
    return *_spacer;
}

float RecycledList::SpacerSize() const {
    if (!_spacer || !_spacer->gameObject().activeSelf()) return 0;
    const float v = direction == Direction::Vertical ? _spacer->minHeightValue : _spacer->minWidthValue;
    // ReloadData resets the spacer's sizes to -1, which must not shrink the content.
    return std::max(0.f, v);
}

float RecycledList::ContentSize() const {
    float total = paddingStart + paddingEnd;
    for (float s : _sizes) total += s;
    // Spacing goes between rows only: three rows of 50 with spacing 10 and no padding take 170.
    if (_sizes.size() > 1) total += spacing * float(_sizes.size() - 1);
    return total + SpacerSize();
}

float RecycledList::ViewSize() const {
    ScrollRect* s = Scroll();
    if (!s) return 0;
    const Rect r = s->viewRect().rect();
    return direction == Direction::Vertical ? r.height : r.width;
}

float RecycledList::ScrollSize() const { return std::max(0.f, ContentSize() - ViewSize()); }

float RecycledList::ScrollPosition() const {
    RectTransform* content = Content();
    if (!content) return 0;
    const Vec2 ap = content->anchoredPosition();
    // Scrolling forward moves vertical content up and horizontal content left, so x is negated to
    // make the position grow from 0 in both directions.
    return direction == Direction::Vertical ? ap.y : -ap.x;
}

void RecycledList::SetScrollPosition(float position) {
    RectTransform* content = Content();
    if (!content) return;
    position = std::clamp(position, 0.f, ScrollSize());
    Vec2 ap = content->anchoredPosition();
    if (direction == Direction::Vertical) ap.y = position;
    else ap.x = -position;
    content->SetAnchoredPosition(ap);
    // Leftover scroll movement could otherwise carry the content away from the position just set.
    if (ScrollRect* s = Scroll()) s->StopMovement();
    UpdateVisibleRows(true);
}

float RecycledList::RowOffset(int dataIndex) const {
    // An index out of range gives 0, so JumpToDataIndex then goes to the start.
    if (dataIndex < 0 || dataIndex >= int(_offsets.size())) return 0;
    return _offsets[std::size_t(dataIndex)];
}

void RecycledList::JumpToDataIndex(int dataIndex) { SetScrollPosition(RowOffset(dataIndex)); }

void RecycledList::ApplyContentSize() {
    RectTransform* content = Content();
    if (!content) return;
    const float size = ContentSize();
    if (direction == Direction::Vertical) {
        // Both anchors lie on the starting edge, so the size delta along the scroll direction is
        // the full content length. The pivot on that edge makes the content grow away from the
        // start; the cross axis keeps its pivot and size delta.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({content->pivot().x, 1});
        content->SetSizeDelta({content->sizeDelta().x, size});
    } else {
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, content->pivot().y});
        content->SetSizeDelta({size, content->sizeDelta().y});
    }
    if (_spacer) {
        auto* rt = _spacer->gameObject().transformAs<RectTransform>();
        // The content size already includes the spacer, so taking it off gives the point after the
        // last row and the end padding.
        const float at = size - SpacerSize();
        if (direction == Direction::Vertical) {
            rt->SetAnchors({0, 1}, {1, 1});
            rt->SetPivot({0.5f, 1});
            rt->SetSizeDelta({0, SpacerSize()});
            rt->SetAnchoredPosition({0, -at});
        } else {
            rt->SetAnchors({0, 0}, {0, 1});
            rt->SetPivot({0, 0.5f});
            rt->SetSizeDelta({SpacerSize(), 0});
            rt->SetAnchoredPosition({at, 0});
        }
    }
    // Lets UpdateVisibleRows notice a spacer that was resized or toggled since.
    _lastSpacer = SpacerSize();
}

RecycledRow* RecycledList::GetRow(const std::string& cellIdentifier, const RowFactory& make) {
    auto& pool = _pool[cellIdentifier];
    while (!pool.empty()) {
        RecycledRow* row = pool.back();
        pool.pop_back();
        // A row destroyed while pooled is dropped, and the search goes on with the next one.
        if (row->IsDestroying()) continue;
        row->gameObject().SetActive(true);
        return row;
    }
    RectTransform* content = Content();
    if (!content || !make) {
        Log::Error("RecycledList: no content or no row factory for \"" + cellIdentifier + "\"");
        return nullptr;
    }
    RecycledRow* row = make(*content);
    if (!row) {
        Log::Error("RecycledList: the row factory for \"" + cellIdentifier + "\" made no row");
        return nullptr;
    }
    if (row->transform().parent() != content) {
        if (auto* rt = row->gameObject().transformAs<RectTransform>()) rt->SetParent(content, false);
        else row->transform().SetParent(content, false);
    }
    // Recycle uses this identifier to return the row to the pool it will be looked up in.
    row->cellIdentifier = cellIdentifier;
    ++_created;
    return row;
}

// Does not touch _active, so callers take the row out first. Both callbacks run while the row's
// object is not yet deactivated by this method and its dataIndex still names the old row.
void RecycledList::Recycle(RecycledRow* row) {
    row->active = false;
    if (cellViewVisibilityChanged) cellViewVisibilityChanged(*row);
    if (cellViewWillRecycle) cellViewWillRecycle(*row);
    row->gameObject().SetActive(false);
    _pool[row->cellIdentifier].push_back(row);
}

void RecycledList::Place(RecycledRow& row, int index) {
    RectTransform& rt = row.rectTransform();
    const float size = _sizes[std::size_t(index)], at = _offsets[std::size_t(index)];
    if (direction == Direction::Vertical) {
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({0, size});
        rt.SetAnchoredPosition({0, -at});
    } else {
        rt.SetAnchors({0, 0}, {0, 1});
        rt.SetPivot({0, 0.5f});
        rt.SetSizeDelta({size, 0});
        rt.SetAnchoredPosition({at, 0});
    }
}

void RecycledList::ReloadData(float scrollPositionFactor) {
    // Recycle runs callbacks, so the loop walks a copy that changes to _active cannot disturb.
    const auto shown = _active;
    _active.clear();
    for (RecycledRow* r : shown)
        if (!r->IsDestroying()) Recycle(r);
    _sizes.clear();
    _offsets.clear();
    if (_spacer) {
        // Every reload switches the spacer off, so a caller that wants one sets it up again
        // afterwards.
        _spacer->minHeightValue = _spacer->minWidthValue = -1;
        _spacer->gameObject().SetActive(false);
    }
    if (ScrollRect* s = Scroll(); s && !_valueSub) {
        // The subscription is made once and kept across reloads. The handler goes through a Ref
        // and does nothing when the list can no longer be reached.
        Ref<RecycledList> self(this);
        _valueSub = int(s->onValueChanged.Subscribe([self](Vec2) {
            if (auto* l = self.Get()) l->UpdateVisibleRows(false);
        }));
    }
    const int n = _source ? std::max(0, _source->GetNumberOfRows(*this)) : 0;
    float at = paddingStart;
    for (int i = 0; i < n; ++i) {
        const float size = std::max(0.f, _source->GetRowSize(*this, i));
        _sizes.push_back(size);
        _offsets.push_back(at);
        // With start padding 10, spacing 5 and sizes 40 and 60, the offsets become 10 and 55.
        at += size + spacing;
    }
    ApplyContentSize();
    // The factor covers the scrollable range, not the content: content 1000 in a view of 400 at
    // factor 0.5 scrolls to 300. The content size must be applied first.
    SetScrollPosition(std::clamp(scrollPositionFactor, 0.f, 1.f) * ScrollSize());
    UpdateVisibleRows(true);
}

RecycledRow* RecycledList::GetRowAtDataIndex(int dataIndex) const {
    for (RecycledRow* r : _active)
        if (r->dataIndex == dataIndex) return r;
    return nullptr;
}

void RecycledList::RefreshActiveCellViews() {
    const auto rows = _active;
    for (RecycledRow* r : rows)
        if (!r->IsDestroying()) r->RefreshCellView();
}

void RecycledList::UpdateVisibleRows(bool force) {
    if (!Content() || !_source) return;
    const float pos = ScrollPosition(), view = ViewSize();
    // Makes the call from LateUpdate cheap while nothing moves. Callers pass force when the rows
    // may be out of date although the position is the same.
    if (!force && pos == _lastPos && view == _lastView && SpacerSize() == _lastSpacer) return;
    if (SpacerSize() != _lastSpacer) ApplyContentSize();
    _lastPos = pos;
    _lastView = view;
    const float lo = pos - lookAheadBefore, hi = pos + view + lookAheadAfter;
    const int n = int(_sizes.size());
    // First row ending after lo, last row starting before hi.
    int first = int(std::upper_bound(_offsets.begin(), _offsets.end(), lo) - _offsets.begin()) - 1;
    // A lo before the first row gives -1, hence the clamp. The loop below passes a row that ends
    // before lo: with offsets 0 and 60, sizes 50 and lo 55, the search finds row 0 and the loop
    // moves on to row 1.
    first = std::max(0, first);
    while (first < n && _offsets[std::size_t(first)] + _sizes[std::size_t(first)] <= lo) ++first;
    // A row starting exactly at hi stays out: offsets 0, 60, 120 with hi 120 give last = 1. An
    // empty list gives -1, so the loop that adds rows does not run.
    int last = int(std::lower_bound(_offsets.begin(), _offsets.end(), hi) - _offsets.begin()) - 1;
    last = std::min(last, n - 1);
    // Destroyed rows go first, so that they are not pooled and do not pass for the row at their
    // index.
    std::erase_if(_active, [](RecycledRow* r) { return r->IsDestroying(); });
    const auto shown = _active;
    for (RecycledRow* r : shown)
        if (r->dataIndex < first || r->dataIndex > last) {
            std::erase(_active, r);
            Recycle(r);
        }
    // Rows that left the range are already pooled here, so GetRow can hand them out again for the
    // new ones.
    for (int i = first; i <= last; ++i) {
        // Rows still in range are left as they are, neither placed nor requested again.
        if (GetRowAtDataIndex(i)) continue;
        RecycledRow* row = _source->GetRowView(*this, i, i);
        if (!row) continue;
        row->dataIndex = i;
        row->rowIndex = i;
        row->active = true;
        Place(*row, i);
        _active.push_back(row);
        if (cellViewVisibilityChanged) cellViewVisibilityChanged(*row);
    }
    // Rows entering at the start were appended at the end, so data order is restored here.
    std::sort(_active.begin(), _active.end(), [](RecycledRow* a, RecycledRow* b) { return a->dataIndex < b->dataIndex; });
    _first = first;
    _last = last;
}

void RecycledList::LateUpdate() { UpdateVisibleRows(false); }

void RecycledList::OnDestroy() {
    if (ScrollRect* s = Scroll(); s && _valueSub) s->onValueChanged.Unsubscribe(Subscription(_valueSub));
    _valueSub = 0;
}

} // namespace engine::ui
