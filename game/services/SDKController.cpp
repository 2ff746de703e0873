/*
 * Ties the game to its outside services: ads, event analytics, install attribution, the
 * cross-promotion list and the social sign-in. The constructor copies the settings, Awake claims
 * the instance, reads the cached list and begins the analytics check, and Start brings up
 * attribution and fetches a fresh list. Services are looked up at each use through Find, and a
 * missing one just skips its step. Both the cached and the fetched list go through
 * B_Apps::FromJson before they replace cpApps.
 */
#include "game/services/SDKController.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Url.h"
#include "engine/platform/WebRequests.h"
#include "engine/platform/analytics/EventAnalytics.h"
#include "engine/platform/analytics/InstallAttribution.h"
#include "game/core/SingletonComponent.h"
#include "game/core/Tarvo.h"
#include "game/services/GameAnalytics.h"
#include "game/services/ServiceSettings.h"

namespace {

struct InstanceState {
    eng::Ref<SDKController> instance;
    bool destroyed = false;  // shutdown has begun
    InstanceState() { SingletonRegistry::Register([] { SDKController::ResetStatics(); }); }
};

// Built on first use, so ResetStatics is registered once and does not depend on the order in which
// static objects are set up.
InstanceState& State() {
    static InstanceState s;
    return s;
}

template <class T>
T* Find() {
    return eng::Engine::Current() ? eng::GetService<T>() : nullptr;
}

}  // namespace

SDKController::SDKController() {
    const ServiceSettings& s = ServiceSettings::Current();
    ATTRIBUTION_SDK_KEY = s.attributionSdkKey;
    ATTRIBUTION_PACKAGE_ANDROID = s.attributionPackageAndroid;
    ATTRIBUTION_ID_IOS = s.attributionIdIos;
    std::string server = s.crossPromotionServer;
    while (!server.empty() && server.back() == '/') server.pop_back();
    // The trailing slashes are gone by now, so a server ending in "//" gives the same address as
    // one ending in none. An empty server leaves urlAds empty, and Start then fetches nothing.
    urlAds = server.empty() ? std::string() : server + kCrossPromotionPath;
    packageApp = s.packageApp;
    crossPromotionMaxBytes = s.crossPromotionMaxBytes;
    crossPromotionTimeoutSeconds = s.crossPromotionTimeoutSeconds;
}

SDKController* SDKController::Instance() {
    InstanceState& s = State();
    // Once shutdown has begun this gives null instead of creating a new controller for a late
    // caller, so callers must test the result.
    if (s.destroyed || !eng::Engine::Current()) return nullptr;
    if (!s.instance) s.instance = eng::FindObjectOfType<SDKController>();
    if (!s.instance) {
        eng::GameObject* go = eng::CreateObject("SDKController");
        s.instance = go->AddComponent<SDKController>();
    }
    return s.instance.Get();
}

void SDKController::ResetStatics() {
    State().instance.Reset();
    // Without this, Instance would go on returning null after the first controller's end.
    State().destroyed = false;
}

// ---- Creation and start -------------------------------------------------------------------

void SDKController::Awake() {
    InstanceState& s = State();
    // The first controller to wake claims the slot; a later one leaves it alone.
    if (!s.instance) s.instance = this;
    Init();
    // The game has one scene that is never replaced, so this object lives for the whole run.
    eng::Time::SetTargetFrameRate(30);

    // A reference already set wins, then a component on the same object; only when both are
    // lacking is one added.
    if (!adsManager) adsManager = GetComponent<AdsManager>();
    if (!adsManager) adsManager = gameObject()->AddComponent<AdsManager>();

    // The callback captures the flag and not the controller, so it touches no other member from
    // the foreign thread.
    if (auto* analytics = Find<eng::EventAnalytics>()) {
        // Completes on the analytics thread; it only sets the flag the main thread reads.
        analytics->CheckDependenciesAsync([ready = analyticsReady_](eng::EventAnalytics::DependencyStatus status) {
            const bool ok = status == eng::EventAnalytics::DependencyStatus::Available;
            ready->store(ok);
            if (!ok)
                Tarvo::LogError(std::string("Could not resolve all analytics dependencies: ") +
                                eng::EventAnalytics::StatusName(status));
        });
    }
}

void SDKController::Init() {
    // Goes out as "plt" in the list request; 1 is Android in the numbering of B_App::platform.
    platform = 1;
    auto* store = Find<eng::SettingsStore>();
    const std::string cached = store ? store->GetOr(kCacheKey, "") : std::string();
    // A missing store and a first run look the same here: the list stays empty until a fetch
    // succeeds.
    if (cached.empty()) return;
    B_Apps apps;
    std::string error;
    // The cache holds the wrapped text that _Load stored, so the same reader checks it. A cache it
    // refuses costs only a warning.
    if (B_Apps::FromJson(cached, apps, error)) {
        cpApps = std::move(apps);
    } else {
        Tarvo::LogWarning("Cross-promotion cache ignored: " + error);
    }
}

void SDKController::Start() {
    GameAnalytics::Initialize();
    // Release builds keep information lines off stderr; warnings and errors always reach it.
    if (!Tarvo::kDebugBuild) eng::Log::SetStderrMinLevel(eng::Log::Level::Warning);

    if (auto* attribution = Find<eng::InstallAttribution>()) {
        attribution->SetDebug(Tarvo::kDebugBuild);
        attribution->Initialize(ATTRIBUTION_SDK_KEY, "");
        attribution->Start();
    }
    if (!urlAds.empty()) LoadCPVideo();
}

void SDKController::OnDestroy() {
    InstanceState& s = State();
    // Only the controller holding the slot marks the shutdown, so destroying a duplicate leaves
    // Instance working.
    if (s.instance.Get() == this) s.destroyed = true;
}

// ---- Analytics ----------------------------------------------------------------------------

void SDKController::SendAnalyticEvent(std::string_view eventName, std::string_view parameterName,
                                      const AnalyticValue& parameterValue) {
    // May create the controller when there is none yet; during shutdown Instance gives null and
    // the event is dropped.
    if (SDKController* self = Instance()) self->LogAnalyticsEvent(eventName, parameterName, parameterValue.Text());
}

void SDKController::LogAnalyticsEvent(std::string_view eventName, std::string_view parameterName,
                                      std::string_view parameterValue) {
    if (!isAnalyticsReady()) return;  // not queued: events before the check are lost
    if (auto* analytics = Find<eng::EventAnalytics>()) analytics->LogEvent(eventName, parameterName, parameterValue);
}

// ---- Cross-promotion ----------------------------------------------------------------------

bool SDKController::IsAllowedCrossPromotionUrl(std::string_view url) {
    const std::string scheme = eng::UrlScheme(url);
    const size_t start = url.find("://");
    if ((scheme != "https" && scheme != "http") || start == std::string_view::npos) return false;
    std::string_view authority = url.substr(start + 3);
    // The authority ends at the first '/', '?' or '#'. With none of them the search gives npos,
    // and substr keeps the whole rest.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // After an '@' comes the real host, so the text before the first ':' would not be the host
    // that the last line compares.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    if (scheme == "https") return true;
    // The port is cut off first, so the loopback address passes with any port. The comparison is
    // exact: a longer host name that merely begins with these digits is refused, and so is
    // "localhost".
    return authority.substr(0, authority.find(':')) == "127.0.0.1";  // local tests only
}

std::string SDKController::CrossPromotionRequestUrl() const {
    // An empty result means either that no address is set or that it was refused; _Load tells the
    // two apart by looking at urlAds.
    if (urlAds.empty() || !IsAllowedCrossPromotionUrl(urlAds)) return {};
    // The package name is encoded so that a character such as '&' in it cannot begin another
    // parameter.
    return urlAds + "?pkg=" + eng::UrlEncode(packageApp) + "&plt=" + std::to_string(platform);
}

void SDKController::LoadCPVideo() { loadSequence = StartSequence(_Load()); }

// A coroutine: it sends one request, lets frames pass until that is done, then updates the list,
// the flag and the cache. Each early co_return comes before the first of these updates, so a
// failed fetch leaves the list Init took from the cache in use.
eng::Sequence SDKController::_Load() {
    const std::string url = CrossPromotionRequestUrl();
    if (url.empty()) {
        if (!urlAds.empty()) Tarvo::LogWarning("Cross-promotion address refused (https only): " + urlAds);
        co_return;
    }
    auto* web = Find<eng::WebRequests>();
    if (!web) co_return;
    eng::WebRequestOptions options;
    options.maxBodyBytes = crossPromotionMaxBytes;
    options.timeoutSeconds = crossPromotionTimeoutSeconds;
    // Ownership is shared: the wait condition holds its own reference, and this one keeps the
    // request alive for reading its error and text afterwards.
    std::shared_ptr<eng::WebRequest> request = web->Get(url, options);
    // A named awaitable: g++ 12 destroys a braced temporary operand of co_await twice.
    eng::WaitUntil finished{[request] { return request->isDone(); }};
    co_await finished;
    if (!request->error().empty()) {
        // The cache and the list stay as they were. The address itself stays out of the log.
        Tarvo::LogWarning("Cross-promotion list not fetched: " + request->error());
        co_return;
    }

    // The answer is a bare array, and wrapping gives it the shape FromJson reads: [] becomes
    // {"apps":[]}. An empty answer becomes {"apps":}, which is refused as invalid JSON.
    std::string json = "{\"apps\":" + request->text() + "}";
    B_Apps apps;
    std::string error;
    if (!B_Apps::FromJson(json, apps, error)) {
        Tarvo::LogWarning("Cross-promotion list ignored: " + error);
        co_return;
    }
    cpApps = std::move(apps);
    isLoaded = true;
    if (auto* store = Find<eng::SettingsStore>()) {
        // Caches the text, not the parsed rows, so entries dropped now are dropped again when Init
        // reads it. The text is moved away, so this has to be its last use.
        store->Set(kCacheKey, std::move(json));
        store->Commit();  // written by the store's writer, off the game thread
    }
}

void SDKController::ShowCPVideo() {}  // the video is not offered anywhere yet
void SDKController::HideCPVideo() {}

// ---- Social -------------------------------------------------------------------------------

void SDKController::LoginSocial() {
    auto* social = Find<eng::SocialService>();
    // A player already signed in ends the chain here, so the achievements are not loaded or
    // reported again.
    if (!social || social->IsAuthenticated()) return;
    // The answer may arrive after the controller is gone; the reference can be tested for that,
    // where a captured `this` could not.
    eng::Ref<SDKController> self(this);
    social->Authenticate([self](bool success) {
        if (self) self->ProcessAuthentication(success);
    });
}

// Second step of the sign-in chain, between LoginSocial and ProcessLoadedAchievements. A failure
// ends the chain with a log line and no retry.
void SDKController::ProcessAuthentication(bool success) {
    if (!success) {
        Tarvo::Log("Failed to authenticate");
        return;
    }
    Tarvo::Log("Authenticated, checking achievements");
    auto* social = Find<eng::SocialService>();
    if (!social) return;
    eng::Ref<SDKController> self(this);
    social->LoadAchievements([self](const std::vector<eng::SocialAchievement>& list) {
        if (self) self->ProcessLoadedAchievements(list);
    });
}

void SDKController::ProcessLoadedAchievements(const std::vector<eng::SocialAchievement>& achievements) {
    if (!achievements.empty()) {
        Tarvo::Log("Got " + std::to_string(achievements.size()) + " achievements");
    } else {
        // An empty list is only logged; the report below is sent in either case.
        Tarvo::Log("Error: no achievements found");
    }
    auto* social = Find<eng::SocialService>();
    if (!social) return;
    // This callback uses nothing of the controller, so unlike the two before it needs no reference
    // to test.
    social->ReportProgress("Achievement01", 100.0, [](bool success) {
        Tarvo::Log(success ? "Successfully reported achievement progress" : "Failed to report achievement");
    });
}
