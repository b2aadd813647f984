// ScreenAdaptConfig: the process-wide screen-adaptation style that ScreenAdapter and
// StretchScreenAdapter read when their objects start. Main thread only.
#pragma once

class ScreenAdaptConfig {
 public:
  static constexpr int kScreenNone = 0;        // neither adapter acts
  static constexpr int kScreenOriginal = 1;    // ScreenAdapter matches the scaler, shows the black panel
  static constexpr int kScreenStretching = 2;  // StretchScreenAdapter stretches to the aspect

  // kScreenStretching until set; any integer is kept (only 1 and 2 make an adapter act).
  static int AdapteStyle() { return _AdapteStyle; }
  static void SetAdapteStyle(int style) { _AdapteStyle = style; }

 private:
  static inline int _AdapteStyle = kScreenStretching;
};
