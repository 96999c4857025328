#pragma once
// The templates of the two record screens the main menu opens: "achievements" and "leaders".
namespace Quorrel::Frolix::UI::Screens {

void RegisterRecordsScreenTemplates();

} // namespace Quorrel::Frolix::UI::Screens
