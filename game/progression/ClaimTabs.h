#pragma once
// What the achievement and daily quest tabs of the rewards screen share: the rows made from the
// tab's row template, the screen they sit on, and a claim's payment.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

class ProfileProperties;
class UIReward;

namespace ClaimTabs {

// Makes each row of `rows` that is still missing from `rowTemplate`, last under `parent`.
template <class Row>
void MakeRows(std::vector<eng::Ref<Row>>& rows, const std::shared_ptr<const eng::Template>& rowTemplate,
              eng::Transform* parent) {
    for (eng::Ref<Row>& row : rows) {
        if (row || !rowTemplate || !parent) continue;
        eng::GameObject* go = eng::Resources::Instantiate(*rowTemplate, parent);
        if (!go) continue;
        go->transform().SetAsLastSibling();
        row = go->GetComponent<Row>();
    }
}

UIReward* RewardScreen();  // none before the screens are loaded

// Pays a claimed goal: `quantity` Crystal or Bit, then the rewards screen's confetti.
void Pay(ProfileProperties& profile, bool isCrystal, int quantity);

}  // namespace ClaimTabs
