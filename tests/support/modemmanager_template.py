'''A ModemManager stand-in for python3-dbusmock: one modem with text messaging.

It exports the names the real service uses (org.freedesktop.ModemManager1, the
ObjectManager at /org/freedesktop/ModemManager1, Modem, Modem.Messaging and Sms
objects) and adds controls on org.freedesktop.DBus.Mock for the tests:
Receive (an SMS arrives), SetSmsProperty (a multi-part SMS completes), RemoveModem and
AddModem (the modem goes and comes back, keeping its stored messages), RefuseSend and
RefuseDelete (the modem answers with an error), Sent (the texts sent so far) and
Stored (the SMS still on the modem).
'''

import dbus
import dbusmock
from dbusmock import MOCK_IFACE, mockobject

BUS_NAME = 'org.freedesktop.ModemManager1'
MAIN_OBJ = '/org/freedesktop/ModemManager1'
MAIN_IFACE = 'org.freedesktop.ModemManager1'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MODEM_IFACE = 'org.freedesktop.ModemManager1.Modem'
MESSAGING_IFACE = 'org.freedesktop.ModemManager1.Modem.Messaging'
SMS_IFACE = 'org.freedesktop.ModemManager1.Sms'
MODEM_PATH = MAIN_OBJ + '/Modem/0'

SMS_STATE_RECEIVED = 3
SMS_STATE_SENT = 5
PDU_DELIVER = 1
PDU_SUBMIT = 2


_mock = None  # the main object, for the methods of the other objects


def _main():
    return _mock


def load(mock, parameters):
    global _mock  # pylint: disable=global-statement
    _mock = mock
    mock.sms_counter = 0
    mock.stored = []          # paths of the SMS on the modem, oldest first
    mock.sms_props = {}       # path -> properties, kept while the modem is away
    mock.sent = []            # (number, text) of each SMS sent
    mock.send_error = ''
    mock.delete_error = ''
    mock.modem_present = False
    mock.AddMethod(MAIN_IFACE, 'ScanDevices', '', '', '')
    if not parameters.get('no_modem', False):
        AddModem(mock, parameters.get('EquipmentIdentifier', '350000000000001'),
                 parameters.get('OwnNumber', '+15550100'))


def _export_sms(path):
    main = _main()
    if path in mockobject.objects:
        return
    main.AddObject(path, SMS_IFACE, main.sms_props[path], [('Send', '', '', _send), ('Store', 'u', '', '')])


def _messages():
    return dbus.Array([dbus.ObjectPath(p) for p in _main().stored], signature='o')


def _list(modem):
    return _messages()


def _create(modem, properties):
    main = _main()
    if 'number' not in properties:
        raise dbus.exceptions.DBusException('No number given', name='org.freedesktop.ModemManager1.Error.Core.InvalidArgs')
    path = _new_sms(main, {
        'Number': dbus.String(properties['number']),
        'Text': dbus.String(properties.get('text', '')),
        'State': dbus.UInt32(0),
        'PduType': dbus.UInt32(PDU_SUBMIT),
        'Timestamp': dbus.String(''),
        'Data': dbus.Array([], signature='y'),
        'DeliveryReportRequest': dbus.Boolean(properties.get('delivery-report-request', False)),
    })
    return dbus.ObjectPath(path)


def _delete(modem, path):
    main = _main()
    if main.delete_error:
        raise dbus.exceptions.DBusException(main.delete_error, name='org.freedesktop.ModemManager1.Error.Core.Failed')
    path = str(path)
    if path not in main.stored:
        raise dbus.exceptions.DBusException('No SMS found', name='org.freedesktop.ModemManager1.Error.Core.NotFound')
    main.stored.remove(path)
    del main.sms_props[path]
    if path in mockobject.objects:
        main.RemoveObject(path)
    mockobject.objects[MODEM_PATH].EmitSignal(MESSAGING_IFACE, 'Deleted', 'o', [dbus.ObjectPath(path)])


def _send(sms):
    main = _main()
    if main.send_error:
        raise dbus.exceptions.DBusException(main.send_error, name='org.freedesktop.ModemManager1.Error.Core.Failed')
    props = sms.props[SMS_IFACE]
    main.sent.append((str(props['Number']), str(props['Text'])))
    sms.UpdateProperties(SMS_IFACE, {'State': dbus.UInt32(SMS_STATE_SENT)})


def _new_sms(main, properties):
    main.sms_counter += 1
    path = f'{MAIN_OBJ}/SMS/{main.sms_counter}'
    main.sms_props[path] = {k: v for k, v in properties.items()}
    main.stored.append(path)
    if main.modem_present:
        _export_sms(path)
    return path


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def AddModem(self, equipment, own_number):
    '''The modem appears (again), with every SMS it stored.'''
    if self.modem_present:
        return
    self.AddObject(MODEM_PATH, MODEM_IFACE, {
        'EquipmentIdentifier': dbus.String(equipment),
        'OwnNumbers': dbus.Array([own_number] if own_number else [], signature='s'),
        'Manufacturer': dbus.String('Mock'),
        'Model': dbus.String('Mock modem'),
    }, [])
    modem = mockobject.objects[MODEM_PATH]
    modem.AddProperties(MESSAGING_IFACE, {
        'Messages': _messages(),
        'SupportedStorages': dbus.Array([dbus.UInt32(2)], signature='u'),
        'DefaultStorage': dbus.UInt32(2),
    })
    modem.AddMethods(MESSAGING_IFACE, [('List', '', 'ao', _list), ('Create', 'a{sv}', 'o', _create),
                                       ('Delete', 'o', '', _delete)])
    self.modem_present = True
    for path in self.stored:
        _export_sms(path)
    self.object_manager_emit_added(MODEM_PATH)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='')
def RemoveModem(self):
    '''The modem goes away; its SMS stay stored for when it comes back.'''
    if not self.modem_present:
        return
    self.object_manager_emit_removed(MODEM_PATH)
    for path in self.stored:
        if path in mockobject.objects:
            self.sms_props[path] = mockobject.objects[path].props[SMS_IFACE]
            self.RemoveObject(path)
    self.RemoveObject(MODEM_PATH)
    self.modem_present = False


@dbus.service.method(MOCK_IFACE, in_signature='a{sv}bu', out_signature='ao')
def Receive(self, properties, announce, count):
    '''`count` SMS with these properties arrive (a received deliver PDU unless the
    properties say otherwise); Added is emitted for each when `announce`.'''
    paths = []
    for i in range(max(count, 1)):
        props = {
            'State': dbus.UInt32(SMS_STATE_RECEIVED),
            'PduType': dbus.UInt32(PDU_DELIVER),
            'DeliveryReportRequest': dbus.Boolean(False),
        }
        props.update(properties)
        if count > 1 and 'Text' in properties and isinstance(properties['Text'], str):
            props['Text'] = dbus.String(f'{properties["Text"]} {i + 1}')
        path = _new_sms(self, props)
        paths.append(dbus.ObjectPath(path))
        if announce and self.modem_present:
            mockobject.objects[MODEM_PATH].EmitSignal(MESSAGING_IFACE, 'Added', 'ob', [dbus.ObjectPath(path), True])
    return dbus.Array(paths, signature='o')


@dbus.service.method(MOCK_IFACE, in_signature='osv', out_signature='')
def SetSmsProperty(self, path, name, value):
    '''Changes one property of a stored SMS, with PropertiesChanged.'''
    path = str(path)
    if path in mockobject.objects:
        mockobject.objects[path].UpdateProperties(SMS_IFACE, {name: value})
    self.sms_props[path][name] = value


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def RefuseSend(self, error):
    '''Every Send fails with this text from now on; empty lets them through.'''
    self.send_error = error


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def RefuseDelete(self, error):
    '''Every Delete fails with this text from now on; empty lets them through.'''
    self.delete_error = error


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(ss)')
def Sent(self):
    '''Number and text of every SMS sent, oldest first.'''
    return dbus.Array([dbus.Struct(s, signature='ss') for s in self.sent], signature='(ss)')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='u')
def Stored(self):
    '''How many SMS the modem holds (received and created alike).'''
    return dbus.UInt32(len(self.stored))
