'''A ModemManager stand-in for python3-dbusmock: one modem with text messaging.

It behaves as the daemon does on D-Bus, so that the tests catch what the daemon does:
- org.freedesktop.ModemManager1 with its ObjectManager at /org/freedesktop/ModemManager1,
  whose GetManagedObjects lists the modems only (texts are objects of their own,
  /org/freedesktop/ModemManager1/SMS/N, reached through Messaging.List and Added);
- modems and texts are numbered from 0 by each run of the daemon; a modem that goes
  and comes back is a new modem object (Modem/1, ...), and the texts stored on it are
  new text objects;
- Messaging.Create takes the lower-case keys of the daemon ("number", "text", "data",
  "smsc", "validity", "class", "delivery-report-request", "teleservice-id",
  "service-category"), refuses any other with InvalidArgs, needs a number and either a
  text or data; the created text is in state 0 (unknown), a submit PDU, announced with
  Added(path, false);
- Sms.Send refuses a received text and one already sent; a sent text turns to state 5
  (sent) with its message reference in one PropertiesChanged;
- every text has every property of the Sms interface, Timestamp "" when unknown;
- a multi-part text completes (SetSmsProperties) with Text and State in one
  PropertiesChanged.

Controls on org.freedesktop.DBus.Mock for the tests: Receive (texts arrive from the
network, with the daemon's full set of properties), ReceiveRaw (exactly the properties
given, as a broken service might offer them), SetSmsProperties, RemoveModem and
AddModem (the modem is unplugged and plugged in again, keeping what it stored),
RefuseSend and RefuseDelete (the modem answers with an error), Sent (number and text of
the texts sent), SentReports (number, whether a delivery report was asked for, and the
message reference of each text sent) and Stored (how many texts the modem holds).
'''

import dbus
from dbusmock import MOCK_IFACE, OBJECT_MANAGER_IFACE, mockobject

BUS_NAME = 'org.freedesktop.ModemManager1'
MAIN_OBJ = '/org/freedesktop/ModemManager1'
MAIN_IFACE = 'org.freedesktop.ModemManager1'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

MODEM_IFACE = 'org.freedesktop.ModemManager1.Modem'
MESSAGING_IFACE = 'org.freedesktop.ModemManager1.Modem.Messaging'
SMS_IFACE = 'org.freedesktop.ModemManager1.Sms'
MODEM_PREFIX = MAIN_OBJ + '/Modem/'
SMS_PREFIX = MAIN_OBJ + '/SMS/'

ERROR_INVALID_ARGS = 'org.freedesktop.ModemManager1.Error.Core.InvalidArgs'
ERROR_FAILED = 'org.freedesktop.ModemManager1.Error.Core.Failed'
ERROR_NOT_FOUND = 'org.freedesktop.ModemManager1.Error.Core.NotFound'

# MMSmsState
SMS_STATE_UNKNOWN = 0
SMS_STATE_RECEIVING = 2
SMS_STATE_RECEIVED = 3
SMS_STATE_SENT = 5
# MMSmsPduType
PDU_DELIVER = 1
PDU_SUBMIT = 2
# MMSmsDeliveryState
DELIVERY_STATE_UNKNOWN = 0x100
# MMSmsStorage
STORAGE_UNKNOWN = 0
STORAGE_SM = 1

# The keys Create takes.
CREATE_KEYS = ('number', 'text', 'data', 'smsc', 'validity', 'class', 'delivery-report-request',
               'teleservice-id', 'service-category')

_mock = None  # the main object, for the methods of the other objects


def _main():
    return _mock


def _error(name, text):
    return dbus.exceptions.DBusException(text, name=name)


def load(mock, parameters):
    global _mock  # pylint: disable=global-statement
    _mock = mock
    mock.sms_counter = 0      # the number of the next text object
    mock.modem_counter = 0    # the number of the next modem object
    mock.modem_path = ''      # the modem's object path; empty while unplugged
    mock.reference = 0        # the message reference of the last text sent
    mock.messages = dbus.Array([], signature='o')  # the modem's Messages property
    mock.stored = []          # the texts the modem holds, oldest first: {'path', 'props'}
    mock.sent = []            # (number, text, delivery report asked for, reference) of each text sent
    mock.send_error = ''
    mock.delete_error = ''
    mock.equipment = parameters.get('EquipmentIdentifier', '350000000000001')
    mock.own_number = parameters.get('OwnNumber', '+15550100')
    mock.AddMethod(MAIN_IFACE, 'ScanDevices', '', '', '')
    # The daemon's object manager holds modems only.
    mock.AddMethod(OBJECT_MANAGER_IFACE, 'GetManagedObjects', '', 'a{oa{sa{sv}}}',
                   f'ret = {{dbus.ObjectPath(k): objects[k].props for k in objects.keys()'
                   f' if k.startswith("{MODEM_PREFIX}")}}')
    if not parameters.get('no_modem', False):
        AddModem(mock, mock.equipment, mock.own_number)


def _sms_properties(given):
    '''Every property of the Sms interface, as the daemon offers a text; `given` wins.'''
    props = {
        'State': dbus.UInt32(SMS_STATE_RECEIVED),
        'PduType': dbus.UInt32(PDU_DELIVER),
        'Number': dbus.String(''),
        'Text': dbus.String(''),
        'Data': dbus.Array([], signature='y'),
        'SMSC': dbus.String(''),
        'Validity': dbus.Struct((dbus.UInt32(0), dbus.Boolean(False, variant_level=1)), signature='uv'),
        'Class': dbus.Int32(-1),
        'TeleserviceId': dbus.UInt32(0),
        'ServiceCategory': dbus.UInt32(0),
        'DeliveryReportRequest': dbus.Boolean(False),
        'MessageReference': dbus.UInt32(0),
        'Timestamp': dbus.String(''),
        'DischargeTimestamp': dbus.String(''),
        'DeliveryState': dbus.UInt32(DELIVERY_STATE_UNKNOWN),
        'Storage': dbus.UInt32(STORAGE_UNKNOWN),
    }
    props.update(given)
    return props


def _find(path):
    for entry in _main().stored:
        if entry['path'] == path:
            return entry
    return None


def _export_sms(entry):
    main = _main()
    main.AddObject(entry['path'], SMS_IFACE, entry['props'],
                   [('Send', '', '', _send), ('Store', 'u', '', '')])


def _new_sms(main, properties, received):
    '''A new text object on the modem, announced with Added(path, received).'''
    path = f'{SMS_PREFIX}{main.sms_counter}'
    main.sms_counter += 1
    entry = {'path': path, 'props': properties}
    main.stored.append(entry)
    _export_sms(entry)
    main.messages.append(dbus.ObjectPath(path))
    mockobject.objects[main.modem_path].EmitSignal(MESSAGING_IFACE, 'Added', 'ob',
                                                   [dbus.ObjectPath(path), dbus.Boolean(received)])
    return path


def _list(modem):
    return dbus.Array([dbus.ObjectPath(e['path']) for e in _main().stored], signature='o')


def _create(modem, properties):
    main = _main()
    for key in properties:
        if key not in CREATE_KEYS:
            raise _error(ERROR_INVALID_ARGS, f"Invalid properties dictionary, unexpected key '{key}'")
    if 'number' not in properties:
        raise _error(ERROR_INVALID_ARGS, "Cannot create SMS: mandatory parameter 'number' is missing")
    has_text = 'text' in properties
    has_data = 'data' in properties
    if not has_text and not has_data:
        raise _error(ERROR_INVALID_ARGS, "Cannot create SMS: mandatory parameter 'text' or 'data' is missing")
    if has_text and has_data:
        raise _error(ERROR_INVALID_ARGS, "Cannot create SMS: both 'text' and 'data' given")
    path = _new_sms(main, _sms_properties({
        'State': dbus.UInt32(SMS_STATE_UNKNOWN),
        'PduType': dbus.UInt32(PDU_SUBMIT),
        'Number': dbus.String(properties['number']),
        'Text': dbus.String(properties.get('text', '')),
        'Data': dbus.Array(properties.get('data', []), signature='y'),
        'DeliveryReportRequest': dbus.Boolean(properties.get('delivery-report-request', False)),
    }), False)
    return dbus.ObjectPath(path)


def _delete(modem, path):
    main = _main()
    if main.delete_error:
        raise _error(ERROR_FAILED, main.delete_error)
    entry = _find(str(path))
    if entry is None:
        raise _error(ERROR_NOT_FOUND, f"No SMS found with path '{path}'")
    main.stored.remove(entry)
    main.messages.remove(dbus.ObjectPath(entry['path']))
    main.RemoveObject(entry['path'])
    mockobject.objects[main.modem_path].EmitSignal(MESSAGING_IFACE, 'Deleted', 'o', [dbus.ObjectPath(entry['path'])])


def _send(sms):
    main = _main()
    props = sms.props[SMS_IFACE]
    state = int(props['State'])
    if state in (SMS_STATE_RECEIVING, SMS_STATE_RECEIVED):
        raise _error(ERROR_FAILED, 'This SMS was received, cannot send it')
    if state == SMS_STATE_SENT:
        raise _error(ERROR_FAILED, 'This SMS was already sent, cannot send it again')
    if main.send_error:
        raise _error(ERROR_FAILED, main.send_error)
    main.reference = (main.reference + 1) % 256
    main.sent.append((str(props['Number']), str(props['Text']), bool(props['DeliveryReportRequest']), main.reference))
    sms.UpdateProperties(SMS_IFACE, {'State': dbus.UInt32(SMS_STATE_SENT),
                                     'MessageReference': dbus.UInt32(main.reference)})


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def AddModem(self, equipment, own_number):
    '''The modem appears (again) as a new modem object, with every text it stored.'''
    if self.modem_path:
        return
    self.modem_path = f'{MODEM_PREFIX}{self.modem_counter}'
    self.modem_counter += 1
    self.AddObject(self.modem_path, MODEM_IFACE, {
        'EquipmentIdentifier': dbus.String(equipment),
        'OwnNumbers': dbus.Array([own_number] if own_number else [], signature='s'),
        'Manufacturer': dbus.String('Mock'),
        'Model': dbus.String('Mock modem'),
    }, [])
    # What the modem stored comes back as new text objects, as the daemon reads it again.
    for entry in self.stored:
        entry['path'] = f'{SMS_PREFIX}{self.sms_counter}'
        self.sms_counter += 1
        _export_sms(entry)
    # Kept up to date in place, without PropertiesChanged (which would carry the whole
    # list with every text of a burst).
    self.messages = dbus.Array([dbus.ObjectPath(e['path']) for e in self.stored], signature='o')
    modem = mockobject.objects[self.modem_path]
    modem.AddProperties(MESSAGING_IFACE, {
        'Messages': self.messages,
        'SupportedStorages': dbus.Array([dbus.UInt32(STORAGE_SM)], signature='u'),
        'DefaultStorage': dbus.UInt32(STORAGE_SM),
    })
    modem.AddMethods(MESSAGING_IFACE, [('List', '', 'ao', _list), ('Create', 'a{sv}', 'o', _create),
                                       ('Delete', 'o', '', _delete)])
    self.object_manager_emit_added(self.modem_path)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='')
def RemoveModem(self):
    '''The modem is unplugged: its objects go; what it stored stays on it, what was only
    created (never stored) is lost.'''
    if not self.modem_path:
        return
    self.object_manager_emit_removed(self.modem_path)
    for entry in self.stored:
        if entry['path'] in mockobject.objects:
            entry['props'] = dict(mockobject.objects[entry['path']].props[SMS_IFACE])
            self.RemoveObject(entry['path'])
    self.stored = [e for e in self.stored if int(e['props']['PduType']) != PDU_SUBMIT]
    self.RemoveObject(self.modem_path)
    self.modem_path = ''


def _receive(self, properties, announce, count, complete):
    paths = []
    for i in range(max(count, 1)):
        props = {
            'State': dbus.UInt32(SMS_STATE_RECEIVED),
            'PduType': dbus.UInt32(PDU_DELIVER),
            'Storage': dbus.UInt32(STORAGE_SM),
        }
        props.update(properties)
        if count > 1 and 'Text' in properties and isinstance(properties['Text'], str):
            props['Text'] = dbus.String(f'{properties["Text"]} {i + 1}')
        if complete:
            props = _sms_properties(props)
        path = f'{SMS_PREFIX}{self.sms_counter}'
        self.sms_counter += 1
        entry = {'path': path, 'props': props}
        self.stored.append(entry)
        paths.append(dbus.ObjectPath(path))
        if not self.modem_path:
            continue  # stored while unplugged: it gets its object when the modem comes back
        _export_sms(entry)
        self.messages.append(dbus.ObjectPath(path))
        if announce:
            mockobject.objects[self.modem_path].EmitSignal(MESSAGING_IFACE, 'Added', 'ob',
                                                           [dbus.ObjectPath(path), dbus.Boolean(True)])
    return dbus.Array(paths, signature='o')


@dbus.service.method(MOCK_IFACE, in_signature='a{sv}bu', out_signature='ao')
def Receive(self, properties, announce, count):
    '''`count` texts with these properties arrive (also while the modem is unplugged:
    they are then on it when it comes back), each with every other property of the
    Sms interface at the daemon's value (a received deliver PDU unless the properties
    say otherwise; numbers count up in the text when count > 1); Added(path, true) is
    emitted for each when `announce`.'''
    return _receive(self, properties, announce, count, True)


@dbus.service.method(MOCK_IFACE, in_signature='a{sv}bu', out_signature='ao')
def ReceiveRaw(self, properties, announce, count):
    '''As Receive, but the texts have only these properties besides State, PduType and
    Storage: what a broken service might offer.'''
    return _receive(self, properties, announce, count, False)


@dbus.service.method(MOCK_IFACE, in_signature='oa{sv}', out_signature='')
def SetSmsProperties(self, path, properties):
    '''Changes properties of a text the modem holds, with one PropertiesChanged.'''
    entry = _find(str(path))
    if entry is None:
        raise _error(ERROR_NOT_FOUND, f"No SMS found with path '{path}'")
    mockobject.objects[entry['path']].UpdateProperties(SMS_IFACE, properties)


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
    '''Number and text of every text sent, oldest first.'''
    return dbus.Array([dbus.Struct((s[0], s[1]), signature='ss') for s in self.sent], signature='(ss)')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(sbu)')
def SentReports(self):
    '''Number, whether a delivery report was asked for, and the message reference of
    every text sent, oldest first.'''
    return dbus.Array([dbus.Struct((s[0], s[2], s[3]), signature='sbu') for s in self.sent], signature='(sbu)')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='u')
def Stored(self):
    '''How many texts the modem holds (received and created alike).'''
    return dbus.UInt32(len(self.stored))
