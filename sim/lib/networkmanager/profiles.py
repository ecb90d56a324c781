'''NetworkManager with connection profiles kept as NetworkManager keeps them.

python3-dbusmock's "networkmanager" template, extended where it departs from NetworkManager for
the profile pages of the chart system:
- GetSettings leaves the secrets out and GetSecrets answers with them in NetworkManager's shape,
  {setting: {key: secret}};
- Update replaces the whole profile and activates nothing;
- a profile NetworkManager would refuse (no type or name, a WPA key outside 8 to 63 characters, a
  manual IPv4 method without addresses, a UUID in use) is refused with an error;
- a new Wi-Fi connection is announced with its own path, not that of its access point;
- profile paths are numbered on and never reused;
- deactivating a connection ends only that one;
- control calls for profiles of the kinds Ethernet, Wi-Fi, VPN and bond, their removal and renaming,
  and a read-back of a profile's stored settings as JSON;
- AddAndActivateConnection stores the profile it was given (checked as above), activates it on the
  device (an access point path of "/" for a hidden network) and refuses a key that does not match the
  one set for the network with SetNetworkKey, as a failed association would;
- devices answer Disconnect, Wi-Fi devices carry their active access point, and control calls give a
  device an IPv4 configuration and remove a device.
'''

import json
import socket
import struct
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
    manager.add_and_activate_connection = add_and_activate_connection
    manager.network_keys = {}
    manager.ip4_configs = 0
    # NetworkManager numbers profiles on and never gives a removed profile's path to a new one: a
    # late notice of a removal must not be taken for one of a newer profile.
    dbusmock.get_object(stock.SETTINGS_OBJ).next_profile = 0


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
    count = settings_obj.next_profile
    while stock.SETTINGS_OBJ + '/' + str(count) in profiles:
        count += 1
    settings_obj.next_profile = count + 1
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
    the bond named by master (its UUID or interface) when one is given. Returns its path.
    An Ethernet profile is available to the Ethernet devices it fits: the one it is bound to, or
    all of them.'''
    path = _add_profile(self, _profile(kind, name, argument, interface, master))
    if kind == 'ethernet' and not master:
        for dev_path in dbusmock.get_object(stock.MANAGER_OBJ).Get(stock.MANAGER_IFACE, 'Devices'):
            device = dbusmock.get_object(dev_path)
            if device.Get(stock.DEVICE_IFACE, 'DeviceType') == 1 and interface in ('', device.Get(
                    stock.DEVICE_IFACE, 'Interface')):
                available = device.Get(stock.DEVICE_IFACE, 'AvailableConnections')
                available.append(dbus.ObjectPath(path))
                device.Set(stock.DEVICE_IFACE, 'AvailableConnections', available)
    return path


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


ACTIVATION_FAILED = stock.MANAGER_IFACE + '.Device.ActivationFailed'
NOT_ACTIVE = stock.MANAGER_IFACE + '.Device.NotActive'
UNKNOWN_DEVICE = stock.MANAGER_IFACE + '.UnknownDevice'
WIRED_DEVICE_IFACE = 'org.freedesktop.NetworkManager.Device.Wired'
IP4_CONFIG_IFACE = 'org.freedesktop.NetworkManager.IP4Config'


def _device(path):
    if path not in dbusmock.get_object(stock.MANAGER_OBJ).Get(stock.MANAGER_IFACE, 'Devices'):
        raise dbus.exceptions.DBusException(f'No device {path}', name=UNKNOWN_DEVICE)
    return dbusmock.get_object(path)


def _release(manager, dev_path):
    """Ends the device's active connection, as NetworkManager does before it activates another."""
    device = dbusmock.get_object(dev_path)
    active = device.Get(stock.DEVICE_IFACE, 'ActiveConnection')
    if active != '/':
        manager.RemoveActiveConnection(dev_path, active)
    if stock.WIRELESS_DEVICE_IFACE in device.props:
        manager.SetProperty(dev_path, stock.WIRELESS_DEVICE_IFACE, 'ActiveAccessPoint', dbus.ObjectPath('/'))


def add_and_activate_connection(self, conn_conf, dev, ap):
    device = _device(dev)
    conn_conf = dict(conn_conf)
    conn_conf.setdefault('connection', {}).setdefault('uuid', str(uuid.uuid4()))
    _check(conn_conf)
    wireless = conn_conf.get('802-11-wireless', {})
    if ap != '/' and ap not in getattr(device, 'access_points', []):
        raise dbus.exceptions.DBusException(f'{ap} is not heard by {dev}', name=ACTIVATION_FAILED)
    ssid = bytes(wireless.get('ssid', b'')).decode('UTF-8', 'replace')
    key = self.network_keys.get(ssid)
    given = str(conn_conf.get('802-11-wireless-security', {}).get('psk', ''))
    if key is not None and given != key:
        raise dbus.exceptions.DBusException(f'{dev}: secrets were required, but not provided',
                                            name=ACTIVATION_FAILED)
    path = _add_profile(self, conn_conf)
    available = device.Get(stock.DEVICE_IFACE, 'AvailableConnections')
    available.append(dbus.ObjectPath(path))
    device.Set(stock.DEVICE_IFACE, 'AvailableConnections', available)
    _release(self, dev)
    active = stock.activate_connection(self, path, dev, ap)
    if stock.WIRELESS_DEVICE_IFACE in device.props:
        self.SetProperty(dev, stock.WIRELESS_DEVICE_IFACE, 'ActiveAccessPoint', dbus.ObjectPath(ap))
    return (dbus.ObjectPath(path), active)


def _disconnect(device):
    if device.Get(stock.DEVICE_IFACE, 'ActiveConnection') == '/':
        raise dbus.exceptions.DBusException('This device is not active', name=NOT_ACTIVE)
    _release(dbusmock.get_object(stock.MANAGER_OBJ), device.path)


def _with_device_extras(path, wireless):
    device = dbusmock.get_object(path)
    device.device_disconnect = _disconnect
    device.AddMethod(stock.DEVICE_IFACE, 'Disconnect', '', '', 'self.device_disconnect(self)')
    device.AddProperties(stock.DEVICE_IFACE, {'Ip4Config': dbus.ObjectPath('/'), 'Ip4Address': dbus.UInt32(0)})
    if wireless:
        device.AddProperties(stock.WIRELESS_DEVICE_IFACE, {'ActiveAccessPoint': dbus.ObjectPath('/')})
    return path


@dbus.service.method(MOCK_IFACE, in_signature='ssi', out_signature='s')
def AddEthernetDevice(self, device_name, iface_name, state):
    return _with_device_extras(stock.AddEthernetDevice(self, device_name, iface_name, state), False)


@dbus.service.method(MOCK_IFACE, in_signature='ssi', out_signature='s')
def AddWiFiDevice(self, device_name, iface_name, state):
    return _with_device_extras(stock.AddWiFiDevice(self, device_name, iface_name, state), True)


@dbus.service.method(MOCK_IFACE, in_signature='sss', out_signature='s')
def AddDevice(self, device_name, iface_name, kind):
    """A device of the kind "bond", "bridge" or "loopback", activated. Returns its path."""
    types = {'bond': 10, 'bridge': 13, 'loopback': 32}
    path = stock.AddEthernetDevice(self, device_name, iface_name, 100)
    device = dbusmock.get_object(path)
    device.Set(stock.DEVICE_IFACE, 'DeviceType', dbus.UInt32(types[kind]))
    return _with_device_extras(path, False)


@dbus.service.method(MOCK_IFACE, in_signature='su', out_signature='')
def SetDeviceState(self, dev_path, state):
    '''Moves the device to any numeric state, announced as NetworkManager does.'''
    device = _device(dev_path)
    old_state = device.Get(stock.DEVICE_IFACE, 'State')
    device.Set(stock.DEVICE_IFACE, 'State', dbus.UInt32(state))
    device.Set(stock.DEVICE_IFACE, 'StateReason', (dbus.UInt32(state), dbus.UInt32(0)))
    device.EmitSignal(stock.DEVICE_IFACE, 'StateChanged', 'uuu', [dbus.UInt32(state), old_state, dbus.UInt32(0)])


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def RemoveDevice(self, path):
    _device(path)
    manager = dbusmock.get_object(stock.MANAGER_OBJ)
    devices = manager.Get(stock.MANAGER_IFACE, 'Devices')
    devices.remove(dbus.ObjectPath(path))
    manager.Set(stock.MANAGER_IFACE, 'Devices', devices)
    manager.EmitSignal(stock.MANAGER_IFACE, 'DeviceRemoved', 'o', [path])
    self.object_manager_emit_removed(path)
    self.RemoveObject(path)


def _ip4(text):
    """An IPv4 address as NetworkManager's number: network byte order read as a host integer."""
    return dbus.UInt32(struct.unpack('=I', socket.inet_aton(text))[0])


@dbus.service.method(MOCK_IFACE, in_signature='sassass', out_signature='s')
def SetDeviceIp4(self, dev_path, addresses, gateway, nameservers, primary):
    """Gives the device a new IPv4 configuration: addresses as "a.b.c.d/prefix", the gateway, the
    name servers and the primary address ("" for none). Returns the configuration's path."""
    _device(dev_path)
    manager = dbusmock.get_object(stock.MANAGER_OBJ)
    manager.ip4_configs += 1
    path = f'/org/freedesktop/NetworkManager/IP4Config/{manager.ip4_configs}'
    entries = [(text.split('/')[0], int(text.split('/')[1]) if '/' in text else 24) for text in addresses]
    self.AddObject(path, IP4_CONFIG_IFACE, {
        'Addresses': dbus.Array([dbus.Array([_ip4(ip), dbus.UInt32(prefix), _ip4(gateway or '0.0.0.0')],
                                            signature='u') for ip, prefix in entries], signature='au'),
        'AddressData': dbus.Array([dbus.Dictionary({'address': ip, 'prefix': dbus.UInt32(prefix, variant_level=1)},
                                                   signature='sv') for ip, prefix in entries], signature='a{sv}'),
        'Gateway': gateway,
        'Nameservers': dbus.Array([_ip4(server) for server in nameservers], signature='u'),
        'NameserverData': dbus.Array([dbus.Dictionary({'address': server}, signature='sv') for server in nameservers],
                                     signature='a{sv}'),
        'Domains': dbus.Array([], signature='s'),
        'Searches': dbus.Array([], signature='s'),
        'DnsOptions': dbus.Array([], signature='s'),
        'DnsPriority': dbus.Int32(0),
        'Routes': dbus.Array([], signature='au'),
        'RouteData': dbus.Array([], signature='a{sv}'),
        'WinsServers': dbus.Array([], signature='u'),
        'WinsServerData': dbus.Array([], signature='s'),
    }, [])
    manager.SetProperty(dev_path, stock.DEVICE_IFACE, 'Ip4Address', _ip4(primary or '0.0.0.0'))
    manager.SetProperty(dev_path, stock.DEVICE_IFACE, 'Ip4Config', dbus.ObjectPath(path))
    return path


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def SetNetworkKey(self, ssid, key):
    """The key the network of this SSID accepts; an activation with another key is refused.
    An empty key forgets it."""
    keys = dbusmock.get_object(stock.MANAGER_OBJ).network_keys
    if key:
        keys[ssid] = key
    else:
        keys.pop(ssid, None)
