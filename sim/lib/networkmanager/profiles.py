'''NetworkManager with connection profiles kept as NetworkManager keeps them.

python3-dbusmock's "networkmanager" template, extended where it departs from NetworkManager for
the profile pages of the chart system:
- GetSettings leaves the secrets out and GetSecrets answers with them in NetworkManager's shape,
  {setting: {key: secret}};
- Update replaces the whole profile and activates nothing;
- a profile NetworkManager would refuse (no type or name, a WPA key outside 8 to 63 characters, a
  manual IPv4 method without addresses, a UUID in use) is refused with an error;
- a new Wi-Fi connection is announced with its own path, not that of its access point;
- deactivating a connection ends only that one;
- control calls for profiles of the kinds Ethernet, Wi-Fi, VPN and bond, their removal and renaming,
  and a read-back of a profile's stored settings as JSON.
'''

import json
import uuid

import dbus
import dbusmock
from dbusmock import MOCK_IFACE

from dbusmock.templates.networkmanager import *  # noqa: F401,F403 (the stock template's methods)
from dbusmock.templates import networkmanager as stock

SECRET_KEYS = {
    '802-11-wireless-security': ('psk', 'wep-key0', 'wep-key1', 'wep-key2', 'wep-key3', 'leap-password'),
    '802-1x': ('password', 'private-key-password'),
    'vpn': ('secrets',),
}
INVALID = 'org.freedesktop.NetworkManager.Settings.Connection.InvalidProperty'


def load(mock, parameters):
    stock.load(mock, parameters)
    manager = dbusmock.get_object(stock.MANAGER_OBJ)
    manager.deactivate_connection = deactivate_connection


def _public(settings):
    return {name: {key: value for key, value in group.items() if key not in SECRET_KEYS.get(name, ())}
            for name, group in settings.items()}


def _refuse(text):
    raise dbus.exceptions.DBusException(text, name=INVALID)


def _check(settings, own_path=None):
    connection = settings.get('connection', {})
    if not connection.get('type') or not connection.get('id'):
        _refuse('connection: the type and the name are required')
    security = settings.get('802-11-wireless-security', {})
    if security.get('key-mgmt') == 'wpa-psk' and 'psk' in security:
        psk = str(security['psk'])
        is_hex = len(psk) == 64 and all(c in '0123456789abcdefABCDEF' for c in psk)
        if not is_hex and not 8 <= len(psk) <= 63:
            _refuse('802-11-wireless-security.psk: property is invalid')
    ipv4 = settings.get('ipv4', {})
    if ipv4.get('method') == 'manual' and not ipv4.get('addresses') and not ipv4.get('address-data'):
        _refuse("ipv4.addresses: this property cannot be empty for 'method=manual'")
    settings_obj = dbusmock.get_object(stock.SETTINGS_OBJ)
    for path in settings_obj.Get(stock.SETTINGS_IFACE, 'Connections'):
        if path != own_path and dbusmock.get_object(path).settings['connection']['uuid'] == connection.get('uuid'):
            _refuse('connection.uuid: the UUID is in use')


def _add_profile(mock, settings):
    settings.setdefault('connection', {}).setdefault('uuid', str(uuid.uuid4()))
    _check(settings)
    settings_obj = dbusmock.get_object(stock.SETTINGS_OBJ)
    profiles = settings_obj.Get(stock.SETTINGS_IFACE, 'Connections')
    count = 0
    while stock.SETTINGS_OBJ + '/' + str(count) in profiles:
        count += 1
    path = stock.SETTINGS_OBJ + '/' + str(count)
    mock.AddObject(path, stock.CSETTINGS_IFACE, {'Unsaved': False},
                   [('Delete', '', '', 'self.ConnectionDelete(self)'),
                    ('GetSettings', '', 'a{sa{sv}}', 'ret = self.ConnectionGetSettings(self)'),
                    ('GetSecrets', 's', 'a{sa{sv}}', 'ret = self.ConnectionGetSecrets(self, args[0])'),
                    ('Update', 'a{sa{sv}}', '', 'self.ConnectionUpdate(self, args[0])')])
    mock.object_manager_emit_added(path)
    profile = dbusmock.get_object(path)
    profile.settings = settings
    profile.connection_path = path
    profile.ConnectionDelete = stock.ConnectionDelete
    profile.ConnectionGetSettings = lambda self: _public(self.settings)
    profile.ConnectionGetSecrets = _get_secrets
    profile.ConnectionUpdate = _update
    profiles.append(dbus.ObjectPath(path))
    settings_obj.Set(stock.SETTINGS_IFACE, 'Connections', profiles)
    settings_obj.EmitSignal(stock.SETTINGS_IFACE, 'NewConnection', 'o', [path])
    return path


def _get_secrets(self, setting):
    group = self.settings.get(setting, {})
    secrets = dbus.Dictionary({key: value for key, value in group.items() if key in SECRET_KEYS.get(setting, ())},
                              signature='sv')
    return dbus.Dictionary({setting: secrets}, signature='sa{sv}')


def _update(self, settings):
    if self.connection_path not in dbusmock.get_object(stock.SETTINGS_OBJ).Get(stock.SETTINGS_IFACE, 'Connections'):
        raise dbus.exceptions.DBusException(f'Connection {self.connection_path} does not exist',
                                            name=stock.MANAGER_IFACE + '.DoesNotExist')
    _check(settings, self.connection_path)
    self.settings = settings
    self.EmitSignal(stock.CSETTINGS_IFACE, 'Updated', '', [])


def deactivate_connection(self, active_path):
    active = self.Get(stock.MANAGER_IFACE, 'ActiveConnections')
    if active_path not in active:
        raise dbus.exceptions.DBusException(f'{active_path} is not active',
                                            name=stock.MANAGER_IFACE + '.ConnectionNotActive')
    for device in self.GetDevices():
        if dbusmock.get_object(device).Get(stock.DEVICE_IFACE, 'ActiveConnection') == active_path:
            self.SetDeviceDisconnected(device)
    active.remove(dbus.ObjectPath(active_path))
    self.SetProperty(stock.MANAGER_OBJ, stock.MANAGER_IFACE, 'ActiveConnections', active)
    self.object_manager_emit_removed(active_path)
    self.RemoveObject(active_path)


@dbus.service.method(stock.SETTINGS_IFACE, in_signature='a{sa{sv}}', out_signature='o')
def SettingsAddConnection(self, connection_settings):
    return _add_profile(self, connection_settings)


@dbus.service.method(MOCK_IFACE, in_signature='ssss', out_signature='s')
def AddWiFiConnection(self, dev_path, connection_name, ssid_name, _key_mgmt):
    '''A saved Wi-Fi connection to one of the device's access points, by its network name.'''
    device = dbusmock.get_object(dev_path)
    ssid = ssid_name.encode('UTF-8')
    if not any(dbusmock.get_object(ap).Get(stock.ACCESS_POINT_IFACE, 'Ssid') == ssid for ap in device.access_points):
        raise dbus.exceptions.DBusException(f'Access point with SSID [{ssid_name}] could not be found',
                                            name=stock.MANAGER_IFACE + '.DoesNotExist')
    path = _add_profile(self, _profile('wifi', connection_name or ssid_name, ssid_name, '', ''))
    available = device.Get(stock.DEVICE_IFACE, 'AvailableConnections')
    available.append(dbus.ObjectPath(path))
    device.Set(stock.DEVICE_IFACE, 'AvailableConnections', available)
    return path


def _profile(kind, name, argument, interface, master):
    connection = {'id': name, 'uuid': str(uuid.uuid4()), 'autoconnect': kind != 'vpn'}
    if interface:
        connection['interface-name'] = interface
    settings = {'connection': connection}
    if kind == 'ethernet':
        connection['type'] = '802-3-ethernet'
        settings['802-3-ethernet'] = {'duplex': 'full'}
    elif kind == 'wifi':
        connection['type'] = '802-11-wireless'
        settings['802-11-wireless'] = {'ssid': dbus.ByteArray(argument.encode('UTF-8')), 'mode': 'infrastructure'}
    elif kind == 'vpn':
        connection['type'] = 'vpn'
        settings['vpn'] = {'service-type': 'org.freedesktop.NetworkManager.openvpn',
                           'data': dbus.Dictionary({'remote': argument}, signature='ss')}
    elif kind == 'bond':
        connection['type'] = 'bond'
        settings['bond'] = {'options': dbus.Dictionary({'mode': argument or 'balance-rr', 'miimon': '100'},
                                                       signature='ss')}
    else:
        raise dbus.exceptions.DBusException(f'unknown profile kind {kind}', name=INVALID)
    if master:
        connection['master'] = master
        connection['slave-type'] = 'bond'
        connection['autoconnect'] = False
    else:
        settings['ipv4'] = {'method': 'auto'}
        settings['ipv6'] = {'method': 'ignore'}
    return settings


@dbus.service.method(MOCK_IFACE, in_signature='sssss', out_signature='s')
def AddProfile(self, kind, name, argument, interface, master):
    '''A profile of the kind "ethernet", "wifi" (argument: the SSID), "vpn" (argument: the remote
    host) or "bond" (argument: the bond mode), bound to the interface when one is given, a slave of
    the bond named by master (its UUID or interface) when one is given. Returns its path.'''
    return _add_profile(self, _profile(kind, name, argument, interface, master))


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='')
def RemoveProfile(self, path):
    dbusmock.get_object(path).Delete()


@dbus.service.method(MOCK_IFACE, in_signature='os', out_signature='')
def RenameProfile(self, path, name):
    profile = dbusmock.get_object(path)
    settings = profile.settings
    settings['connection']['id'] = name
    profile.ConnectionUpdate(profile, settings)


def _plain(value):
    if isinstance(value, dbus.ByteArray):
        return list(value.encode('latin-1') if isinstance(value, str) else value)
    if isinstance(value, (bytes, bytearray)):
        return list(value)
    if isinstance(value, dict):
        return {str(key): _plain(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [_plain(item) for item in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, int):
        return int(value)
    if isinstance(value, float):
        return float(value)
    return str(value)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='s')
def ProfilesJson(self):
    '''Every stored profile with its secrets, as JSON: {path: {setting: {key: value}}}, byte
    arrays and addresses as lists of numbers.'''
    settings_obj = dbusmock.get_object(stock.SETTINGS_OBJ)
    return json.dumps({str(path): _plain(dbusmock.get_object(path).settings)
                       for path in settings_obj.Get(stock.SETTINGS_IFACE, 'Connections')})
