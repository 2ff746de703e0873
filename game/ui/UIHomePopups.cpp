/*
 * Gathers moments for the home screen and shows them one at a time. Login claims are pushed in by
 * a caller, while Update finds level-ups by comparing the profile's level with the last one
 * queued. Each frame Update also checks whether the home screen is free and, if so, lets ShowNext
 * move the front of the queue into current_ and open the panel. Closing only hides the panel; the
 * next moment follows from a later Update.
 */
#include "game/ui/UIHomePopups.h"

#include "engine/core/Engine.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/core/ResourceManager.h"
#include "game/data/DatabaseManager.h"
#include "game/services/AdPanelView.h"
#include "game/services/CPVideo.h"
#include "game/services/SDKController.h"
#include "game/ui/ScreenStyle.h"
#include "game/ui/UIButtons.h"
#include "game/ui/UIManager.h"

namespace {

// activeInHierarchy takes the parents into account, so an active panel under a hidden screen is
// not up. Null counts as not up, so an unset dialog never blocks the popups.
bool Up(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

// A text with "{0}" replaced.
std::string Fill(const std::string& key, const std::string& value) {
    std::string text = ScreenStyle::Text(key);
    // Replaces the first "{0}" only, so "Day {0}" with "3" gives "Day 3"; a text without the mark
    // comes back unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

void UIHomePopups::Start() {
    UIButtons::Wire(okButton, this, &UIHomePopups::Confirm);
    if (panel) panel->SetActive(false);
    // Starting from 0 instead would make Update queue a popup for each level the player already
    // has.
    if (ProfileProperties* gm = ProfileProperties::Instance()) seenLevel_ = gm->LevelPlayer();
}

void UIHomePopups::QueueLoginClaim(int day, GameManagerTypes::REWARD_TYPE type, int quantity, const std::string& gyroId) {
    Moment m;
    m.title = ScreenStyle::Text("LOGIN_POPUP_TITLE");
    m.details = Fill("LOGIN_POPUP_DAY", std::to_string(day));
    switch (type) {
        case GameManagerTypes::REWARD_TYPE::BIT:
            m.headline = "+" + std::to_string(quantity) + " Bit";
            m.iconSprite = ScreenStyle::CoinSprite();
            break;
        case GameManagerTypes::REWARD_TYPE::CRYSTAL:
            m.headline = "+" + std::to_string(quantity) + " Crystal";
            m.iconSprite = ScreenStyle::GemSprite();
            break;
        case GameManagerTypes::REWARD_TYPE::GYRO: {
            // The id stands in as the name when the database or the gyro's entry can't be found.
            std::string name = gyroId;
            if (DatabaseManager* db = DatabaseManager::Instance())
                if (auto g = db->GetPGyroByID(gyroId)) name = g->name();
            m.headline = Fill("LOGIN_POPUP_GYRO", name);
            if (ResourceManager* rm = ResourceManager::Instance()) m.iconSprite = rm->GetSprite(gyroId);
            break;
        }
        default: m.headline = ScreenStyle::Text("LOGIN_POPUP_TITLE"); break;
    }
    queue_.push_back(std::move(m));
}

UIHomePopups::Moment UIHomePopups::LevelUpMoment(int level) {
    Moment m;
    m.title = ScreenStyle::Text("LEVELUP_TITLE");
    m.headline = Fill("LEVELUP_LEVEL", std::to_string(level));
    m.iconSprite = eng::SpriteFactory::Star(192, ScreenStyle::kAccent);
    m.iconText = std::to_string(level);
    DatabaseManager* db = DatabaseManager::Instance();
    const B_Stage* now = db ? db->stages.GetStage(level) : nullptr;
    const B_Stage* before = db ? db->stages.GetStage(level - 1) : nullptr;
    // Without a stage row the popup still shows its title, the level and the star, just no
    // details.
    if (!now) return m;
    std::vector<std::string> lines;
    // A level with no row before it counts as entering a new arena, so the first stage names its
    // arena too.
    if (!before || before->ArenaId() != now->ArenaId()) {
        char id[16];
        // Pads the arena number to three digits to form the text key: arena 7 gives "ARENA_AR007".
        std::snprintf(id, sizeof id, "ARENA_AR%03d", now->ArenaId());
        lines.push_back(Fill("LEVELUP_ARENA", ScreenStyle::Text(id)));
    }
    if (before && now->EnemysCount() > before->EnemysCount())
        lines.push_back(Fill("LEVELUP_OPPONENTS", std::to_string(now->EnemysCount())));
    if (level % 5 == 0) lines.push_back(ScreenStyle::Text("LEVELUP_BOSS"));
    lines.push_back(Fill("LEVELUP_BIT", std::to_string(now->BitGained())));
    // The line break goes before each line but the first, so the text neither starts nor ends with
    // an empty line.
    for (const std::string& l : lines) m.details += (m.details.empty() ? "" : "\n") + l;
    return m;
}

bool UIHomePopups::showing() const { return Up(panel); }

bool UIHomePopups::HomeIsFree() const {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->isInitDone() || ui->currentState != UIManager::MENU_STATE::HOME || !Up(ui->home)) return false;
    // The menu state alone is not enough: a dialog stays active while its hide sequence runs, so
    // the objects themselves are checked.
    for (const eng::GameObject* over : {ui->settings, ui->leave, ui->rewards, ui->gyroMenu, ui->rateUs, ui->pause,
                                        ui->result, ui->matchmaking})
        if (Up(over)) return false;
    if (SDKController* sdk = SDKController::Instance(); sdk && sdk->cpVideo && Up(sdk->cpVideo->gameObject()))
        return false;
    if (auto* ads = eng::FindObjectOfType<AdPanelView>(); ads && Up(ads->fullScreen())) return false;
    return true;
}

void UIHomePopups::Update() {
    if (ProfileProperties* gm = ProfileProperties::Instance(); gm && gm->LevelPlayer() > seenLevel_) {
        // One popup for each level passed: going from 3 to 5 queues 4 and then 5. A level that
        // drops queues nothing and leaves seenLevel_ as it is.
        for (int level = seenLevel_ + 1; level <= gm->LevelPlayer(); ++level) queue_.push_back(LevelUpMoment(level));
        seenLevel_ = gm->LevelPlayer();
    }
    const bool free = HomeIsFree();
    if (showing() && !free) {  // something came over it: it waits, and comes back first
        panel->SetActive(false);
        queue_.push_front(current_);
    } else if (!showing() && !queue_.empty() && free) {
        ShowNext();
    }
}

void UIHomePopups::ShowNext() {
    if (!panel || queue_.empty()) return;
    // Kept in a member rather than a local, because Update needs the whole moment to put it back
    // when something covers the panel.
    current_ = std::move(queue_.front());
    queue_.pop_front();
    const Moment& m = current_;
    if (labelTitle) labelTitle->text = m.title;
    if (labelHeadline) labelHeadline->text = m.headline;
    if (labelDetails) labelDetails->text = m.details;
    if (icon) {
        icon->sprite = m.iconSprite;
        // Set for each moment, since the one before may have had no sprite and left the icon
        // hidden.
        icon->gameObject()->SetActive(m.iconSprite != nullptr);
    }
    if (labelIcon) labelIcon->text = m.iconText;
    panel->transform().SetAsLastSibling();
    panel->SetActive(true);
}

void UIHomePopups::Confirm() {
    UIButtons::Feedback();
    Close();
}

bool UIHomePopups::Close() {
    if (!showing()) return false;
    panel->SetActive(false);
    return true;
}
