#include "SystemDeviceWatcher.h"

#include "DeviceChangeNotice.h"

#include <cstring>

#include <windows.h>
#include <dbt.h>

namespace {

constexpr wchar_t kWindowClass[] = L"OrvelinDeviceWatcher";

GUID HidInterfaceClass()
{
    GUID guid;
    static_assert(sizeof guid == DeviceChange::kHidClass.size());
    std::memcpy(&guid, DeviceChange::kHidClass.data(), sizeof guid);
    return guid;
}

// Arrival and removal of HID interfaces, from the device notifications Windows sends a window
// registered for them. The window is a message-only one of the watcher's thread: Qt's event
// loop there dispatches its messages, so notices come on that thread as they do on Linux.
class Win32DeviceWatcher : public DeviceWatcher
{
public:
    explicit Win32DeviceWatcher(QObject *parent) : DeviceWatcher(parent) {}

    ~Win32DeviceWatcher() override
    {
        if (m_notify != nullptr)
            ::UnregisterDeviceNotification(m_notify);
        if (m_window != nullptr)
            ::DestroyWindow(m_window);
    }

    bool Start() override
    {
        if (m_notify != nullptr)
            return true;
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Win32DeviceWatcher::WindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kWindowClass;
        // A second watcher finds the class registered already.
        if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return false;
        if (m_window == nullptr)
            m_window = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
        if (m_window == nullptr)
            return false;
        ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

        DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
        filter.dbcc_size = sizeof filter;
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = HidInterfaceClass();
        m_notify = ::RegisterDeviceNotificationW(m_window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        return m_notify != nullptr;
    }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_DEVICECHANGE)
            return ::DefWindowProcW(window, message, wParam, lParam);
        auto *watcher = reinterpret_cast<Win32DeviceWatcher *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (watcher != nullptr && lParam != 0) {
            // The structure's own size, from its header, tells how far it may be read.
            const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(lParam);
            const std::size_t size = header->dbch_size;
            if (size >= sizeof(DEV_BROADCAST_HDR) && size <= DeviceChange::kMaxBroadcastBytes) {
                const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t *>(lParam), size);
                if (const std::optional<DeviceChangeNotice> notice = ReduceDeviceChange(wParam, bytes))
                    Q_EMIT watcher->DeviceNotice(notice->change, notice->path);
            }
        }
        return TRUE;
    }

    HWND m_window = nullptr;
    HDEVNOTIFY m_notify = nullptr;
};

} // namespace

QString SystemDeviceInterfaceClass() { return QStringLiteral("{4D1E55B2-F16F-11CF-88CB-001111000030}"); }

std::unique_ptr<DeviceWatcher> CreateSystemDeviceWatcher(QObject *parent)
{
    return std::make_unique<Win32DeviceWatcher>(parent);
}
