#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/classlib/levels.h"
#include "platform/classlib/vcr_request.h"
#include "platform/runtime/window/window.h"

namespace classlib {

class ErrorClass;
class TranslatorClass;
class WindowComponent;

enum class Response : std::uint8_t { None = 0, Completed = 1, Cancelled = 2 };

// The window controller: Run() opens the window through Init(), runs its event loop in Ask() and
// always ends in Kill(). A derived controller overrides the operations it needs and calls the
// operation of this class from its own. The virtual operations keep this declaration order.
class WindowManager {
 public:
  explicit WindowManager(rt::Window& window);
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  virtual Level Ask();
  virtual Level Init();
  virtual Level Kill();
  virtual Level Open();
  virtual Level Open(rt::Window& window, rt::Window* owner);
  virtual void PrimeFields();
  virtual void PrimeUpdate();
  // Shows the variables again, dropping what the user typed and did not commit; a forced reset also
  // drops the window's pending typed text of every control.
  virtual void Reset(bool force = false);
  virtual void RestoreField(int field);
  virtual Response Run();
  // Runs update procedure `number` of the window with `request`.
  virtual Level Run(int number, Request request);
  virtual void SetAlerts();
  virtual void SetResponse(Response response);
  virtual Level TakeAccepted();
  virtual Level TakeCompleted();
  virtual Level TakeCloseEvent();
  virtual Level TakeEvent();
  virtual Level TakeFieldEvent();
  virtual Level TakeNewSelection();
  virtual Level TakeNotify();
  virtual Level TakeRejected();
  virtual Level TakeSelected();
  virtual Level TakeWindowEvent();
  // Copies what the user typed and did not commit into the bound variables.
  virtual void Update();
  virtual void TakeDisableButton();
  // The record actions of a form; the windows of this program open no record form, so these only
  // answer Benign for a derived form to build on.
  virtual Level InsertAction();
  virtual Level ChangeAction();
  virtual Level DeleteAction();
  virtual Level SaveOnChangeAction();
  virtual Level SaveOnInsertAction();

  // Settings a controller's Init gives itself.
  void SetRequest(Request request) { request_ = request; }
  Request GetRequest() const { return request_; }
  void SetFirstField(int field) { first_field_ = field; }
  int FirstField() const { return first_field_; }
  void SetVcrRequest(VcrRequest& vcr_request) { vcr_request_ = &vcr_request; }
  VcrRequest* GetVcrRequest() const { return vcr_request_; }
  void SetErrors(ErrorClass& errors) { errors_ = &errors; }
  ErrorClass* Errors() const { return errors_; }
  void AddItem(WindowComponent& component);
  void AddItem(TranslatorClass& translator);
  void AddUpdateProcedure(int number, std::function<Level(Request)> procedure);

  rt::Window& GetWindow() { return window_; }
  const rt::Event& CurrentEvent() const { return window_.CurrentEvent(); }
  Response GetResponse() const { return response_; }

 private:
  rt::Window& window_;
  Request request_ = Request::None;
  int first_field_ = 0;
  VcrRequest* vcr_request_ = nullptr;
  ErrorClass* errors_ = nullptr;
  TranslatorClass* translator_ = nullptr;
  std::vector<WindowComponent*> components_;
  std::map<int, std::function<Level(Request)>> update_procedures_;
  Response response_ = Response::None;
  bool killed_ = false;
};

}  // namespace classlib
