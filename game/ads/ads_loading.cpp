// SPDX-License-Identifier: MIT
// The ad manager's loading overlay: a plain full-screen "Loading Resources... " card built at run
// time in front of the game's interface (sorting order 20), optionally carrying the medium
// rectangle, removed after 5 s of game time. At most one exists.
#include "game/ads/ads_manager.h"
#include "game/ads/show_interstitial_ad.h"
#include "game/ads/show_medium_rectangle.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "platform/world.h"

namespace rh {

void AdsManager::ShowLoading() {
  if (LoadingCanvas) return;  // one overlay; a second call does not extend the first one's time
  World& w = world();
  GameObject* root = w.createObject("Loading");
  auto* canvas = root->addComponent<Canvas>();
  root->addComponent<GraphicRaycaster>();
  auto* scaler = root->addComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = canvas->screenSize();
  scaler->matchWidthOrHeight = 1;
  LoadingCanvas = canvas;
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 20;

  GameObject* panel = w.createObject("LoadingPanel", root);
  auto* panelRect = panel->addComponent<RectTransform>();
  auto* image = panel->addComponent<Image>();
  panelRect->sizeDelta = {700, 400};
  panel->transform().setLocalScale(Vec3::one());
  SetPanelPosition();
  panelRect->anchoredPosition = {0, 0};
  panelRect->anchorMin = Loadinganchor_Min;
  panelRect->anchorMax = Loadinganchor_Mix;
  image->raycastTarget = false;
  if (LoadingBg) image->sprite = LoadingBg;
  else image->color = Color::black();

  GameObject* headline = w.createObject("HeadLineText", panel);
  auto* textRect = headline->addComponent<RectTransform>();
  auto* text = headline->addComponent<Text>();
  textRect->anchorMin = {0.5f, 0.5f};
  textRect->anchorMax = {0.5f, 0.5f};
  textRect->sizeDelta = {600, 150};
  textRect->anchoredPosition = {0, 200};
  headline->transform().setLocalScale(Vec3::one());
  text->text = "Loading Resources... ";
  text->font = "DejaVuSans";  // the first font the game loads
  text->fontSize = 70;
  text->alignment = Text::Alignment::MiddleCenter;
  text->resizeTextForBestFit = true;
  text->resizeTextMaxSize = 70;
  text->color = Color::white();

  if (Show_InterstitialAd* requester = Show_InterstitialAd::Instance.get(); requester && requester->MediumRectangle_Ads)
    panel->addComponent<ShowMediumRectangle>();
  invoke("CloseLoading", 5);
}

void AdsManager::CloseLoading() {
  if (Canvas* canvas = LoadingCanvas.get()) world().destroy(&canvas->gameObject());
  LoadingCanvas = nullptr;
}

Vec3 AdsManager::SetPanelPosition() {
  LoadingPanelPosition = Vec3{0, 0, 0};
  Loadinganchor_Min = {0, 0};
  Loadinganchor_Mix = {1, 1};
  return LoadingPanelPosition;
}

}  // namespace rh
